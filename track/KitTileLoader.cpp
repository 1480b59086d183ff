/*
 * Builds the dictionary of named tiles that segments are resolved against. LoadFromText parses a
 * whole text into a dictionary of its own and then merges it into the instance's, so several files
 * can add up while a bad one adds nothing. ParseTiles walks the tile list and leaves curves,
 * powerups and obstacles to small readers that take one JSON object each. A loader has to be awake
 * before Load is called, since Load without an instance does nothing.
 */
#include "track/KitTileLoader.hpp"

#include "track/LevelDataParse.hpp"
#include "track/LevelDataReader.hpp"

namespace {

using Node = LevelDataReader::Node;
using Obstacle = TrkObstacleDefinition;

KitCoinCurveDefinition ReadCoinCurve(const LevelDataReader& r, const Node& json) {
  r.RequireObject(json);
  KitCoinCurveDefinition c;
  c.Position = r.OptionalVector(json["Position"], engine::Vector3(0.0f));
  c.MinCoins = r.OptionalInt(json["MinCoins"], 6);
  c.MaxCoins = r.OptionalInt(json["MaxCoins"], 12);
  c.FromCenter = r.OptionalBool(json["FromCenter"], false);
  // The one field here without a fallback: a curve must name its jump type, although the class
  // itself starts at STANDARD.
  c.JumpType = r.RequiredName<CoinCurveJumpType>(json["JumpType"], ParseJumpType, "jump type");
  return c;
}

GoodBadDefinition ReadPowerup(const LevelDataReader& r, const Node& json) {
  r.RequireObject(json);
  GoodBadDefinition p;
  p.Type = r.RequiredName<GoodBadType>(json["type"], ParseGoodBadType, "powerup type");
  // An entry without a chance gets 100, not the 10 that a default-constructed definition holds.
  p.Chance = r.OptionalFloat(json["chance"], 100.0f);
  p.UseGlobalPowerupChance = r.OptionalBool(json["UseGlobalChance"], true);
  p.Position = r.OptionalVector(json["location"], engine::Vector3(0.0f));
  return p;
}

Obstacle ReadObstacle(const LevelDataReader& r, const Node& json) {
  r.RequireObject(json);
  Obstacle o;
  o.Type = r.RequiredName<TrkObstacleType>(json["type"], ParseObstacleType, "obstacle type");
  // Only the type is mandatory; the animation and both sounds fall back to their DEFAULT values.
  o.animationToPlay =
      r.OptionalName(json["animation"], ParseAnimationType, Obstacle::AnimationType::DEFAULT, "animation");
  o.hitSoundToPlay =
      r.OptionalName(json["hitSound"], ParseHitSound, Obstacle::HitSound::DEFAULT, "hit sound");
  o.idleSoundToPlay =
      r.OptionalName(json["idleSound"], ParseIdleSound, Obstacle::IdleSound::DEFAULT, "idle sound");
  o.PositionNodes = r.VectorArray(json["locationNodes"]);
  o.CoinLocations = r.VectorArray(json["CoinLocations"]);
  // The file cannot move obstacles: whatever it says, they rest at node 0.
  o.NodeWrapMode = 0;
  o.MovementSpeed = 1.0f;
  o.RotationSpeed = 1.0f;
  o.MovementActivationDistance = 0.0f;
  o.RotationActivationDistance = 0.0f;
  return o;
}

// The array is optional, unlike the file's top-level list: a tile that leaves the field out gets
// an empty vector. Elements keep the file's order, and a failure in one of them abandons the whole
// parse.
template <typename T, typename ReadOne>
std::vector<T> ReadArray(const LevelDataReader& r, const Node& json, ReadOne readOne) {
  std::vector<T> out;
  const std::size_t n = r.ArraySize(json);
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(readOne(r, json[i]));
  return out;
}

}  // namespace

KitTileLoader::~KitTileLoader() {
  // OnDestroy clears the pointer under the same test, so whichever runs second finds nothing left
  // to do.
  if (s_instance == this) s_instance = nullptr;
}

void KitTileLoader::Awake() { s_instance = this; }

void KitTileLoader::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void KitTileLoader::Load(std::string_view filename) {
  KitTileLoader* loader = s_instance;
  if (!loader) return;
  loader->LoadFromText(LevelDataReader::LoadResource(filename), filename);
}

const KitTileLoader::TileDictionary* KitTileLoader::tileList() {
  // Points into the live instance: don't keep it beyond that loader's lifetime.
  return s_instance ? &s_instance->tiles_ : nullptr;
}

void KitTileLoader::LoadFromText(std::string_view text, std::string_view fileLabel) {
  // Parsed apart and merged only when the whole file is good.
  TileDictionary added = ParseTiles(text, fileLabel, &tiles_);
  // merge would silently leave behind a name that tiles_ already holds; the parse has ruled that
  // out by checking against this same dictionary.
  tiles_.merge(added);
}

KitTileLoader::TileDictionary KitTileLoader::ParseTiles(std::string_view text, std::string_view fileLabel,
                                                        const TileDictionary* existing) {
  LevelDataReader r(fileLabel);
  const Node& root = r.ParseRoot(text);
  const Node list = root["Tiles"];
  const std::size_t n = r.ArraySize(list, /*required=*/true);

  TileDictionary tiles;
  for (std::size_t i = 0; i < n; ++i) {
    const Node json = list[i];
    r.RequireObject(json);
    auto tile = std::make_shared<KitTile>();
    const Node name = json["Name"];
    tile->Name = r.RequiredText(name, "tile name");
    // Names must be unique within this text and against earlier loads, so loading the same file
    // twice fails at its first tile. With a null `existing` only this text is checked.
    if (tiles.count(tile->Name) || (existing && existing->count(tile->Name))) {
      r.Fail(name, "duplicate tile name " + LevelDataReader::Quote(tile->Name));
    }
    tile->Type = r.RequiredName<enCellType>(json["Type"], ParseCellType, "tile type");
    tile->CoinLocations = r.VectorArray(json["CoinLocations"]);
    tile->CoinCurves = ReadArray<KitCoinCurveDefinition>(r, json["CoinCurveData"], ReadCoinCurve);
    tile->Powerups = ReadArray<GoodBadDefinition>(r, json["Powerups"], ReadPowerup);
    tile->Obstacles = ReadArray<TrkObstacleDefinition>(r, json["Obstacles"], ReadObstacle);
    // The key is a copy, so the tile keeps its own Name; after the emplace `tile` is moved from
    // and must not be read.
    std::string key = tile->Name;
    tiles.emplace(std::move(key), std::move(tile));
  }
  return tiles;
}
