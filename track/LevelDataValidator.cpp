/*
 * Checks the level content as a whole and collects the faults as lines of text in a report.
 * ValidateLevelData runs a Validator through three passes: tile and segment data, environment
 * templates with their transitions, and the models the game scene names. A parse error ends just
 * the data pass; the others still run. The passes share the report and a cache of loaded
 * templates, so a template used in several places is read and complained about once. Collider
 * checks work on flat lists from CollidersOf, matched by layer, tag and bounds.
 */
#include "track/LevelDataValidator.hpp"

#include "core/GameEnums.hpp"
#include "engine/base/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/Resources.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/BMXEnvironmentSet.hpp"
#include "track/CellGround.hpp"
#include "track/Clouds.hpp"
#include "track/GameManager.hpp"
#include "track/KitSegmentLoader.hpp"
#include "track/KitTileLoader.hpp"
#include "track/LevelDataError.hpp"

#include "track/TrkSegmentManager.hpp"
#include "track/TutorialTiles.hpp"
#include "world/GameCoinManager.hpp"

#include "engine/base/Format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace {

// Layers of content.md that the roles below rely on.
constexpr int kDefaultLayer = 0;
constexpr int kWalkableLayer = 14;
constexpr int kSlidableLayer = 15;
constexpr int kSpringLayer = 16;
constexpr int kRampLayer = 17;
constexpr int kGrindLayer = 19;
// The lanes span x from -2.4 to 2.4; ground must cover that width and layer-0 colliders must stay
// out of it.
constexpr float kLaneHalfWidth = 2.4f;

// The locations whose segment lists are counted and checked. The list of a location left out here
// is still parsed, but gets no further checks.
constexpr std::array<SegmentSpawnLoc, 9> kPublished{
    SegmentSpawnLoc::City,     SegmentSpawnLoc::City2,     SegmentSpawnLoc::Park,
    SegmentSpawnLoc::Park2,    SegmentSpawnLoc::FromCity,  SegmentSpawnLoc::FromCity2,
    SegmentSpawnLoc::FromPark, SegmentSpawnLoc::FromPark2, SegmentSpawnLoc::Tutorial};

bool IsTransitionLocation(SegmentSpawnLoc loc) {
  return loc == SegmentSpawnLoc::FromCity || loc == SegmentSpawnLoc::FromCity2 ||
         loc == SegmentSpawnLoc::FromPark || loc == SegmentSpawnLoc::FromPark2;
}

// The collider pointer refers into the template, so an entry may be used only while that template
// is held.
struct ColliderInfo {
  const engine::BoxCollider* collider;
  int layer;
  engine::Bounds bounds;
  std::vector<std::string> tags;  // its object's and its ancestors' within the template
};

// Inactive objects are included, and the order of the search is kept: CheckObstacle relies on
// which collider comes first.
std::vector<ColliderInfo> CollidersOf(const engine::Template& tmpl) {
  std::vector<const engine::BoxCollider*> found;
  tmpl.root().GetComponentsInChildren(found, /*includeInactive=*/true);
  std::vector<ColliderInfo> out;
  for (const engine::BoxCollider* c : found) {
    ColliderInfo info{c, c->sceneObject().layer(), c->bounds(), {}};
    // Starts at the collider's own object and climbs to the template's root, so a tag set on a
    // parent also counts for the boxes below it.
    for (const engine::Transform* t = &c->transform(); t; t = t->parent()) {
      info.tags.push_back(t->sceneObject().tag());
    }
    out.push_back(std::move(info));
  }
  return out;
}

bool HasTag(const ColliderInfo& c, std::string_view tag) {
  for (const auto& t : c.tags) {
    if (t == tag) return true;
  }
  return false;
}

// Layer and tag must be met by the same collider; a match on layer in one and on tag in another
// does not count. An empty tag accepts the layer alone.
bool Any(const std::vector<ColliderInfo>& cs, int layer, std::string_view tag = {}) {
  for (const auto& c : cs) {
    if (c.layer == layer && (tag.empty() || HasTag(c, tag))) return true;
  }
  return false;
}

// Good for one Run, which moves the report out at its end.
class Validator {
 public:
  LevelDataReport Run() {
    CheckLevelData();
    CheckEnvironments();
    CheckSceneTemplates();
    // Read last, so that the count includes what the checks above loaded. It is the size of the
    // resource cache, not of loaded_.
    report_.templates = engine::Resources::CachedCount();
    return std::move(report_);
  }

 private:
  void Problem(std::string text) { report_.problems.push_back(std::move(text)); }

  // Loads a template once, reporting what the engine logs while reading it
  // (an unknown component type or shape is a typo in the content).
  std::shared_ptr<const engine::Template> Load(const std::string& path) {
    // Failed loads are found here too, as null, so asking again for a broken path neither reloads
    // it nor repeats its problems.
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    engine::CapturingLogSink log;
    auto tmpl = engine::Resources::LoadTemplate(path);
    for (const auto& line : log.lines) {
      if (line.level >= engine::LogLevel::Warning) Problem(line.text);
    }
    // Adds a line of its own only when the load failed without logging anything, so that a failure
    // is not left unexplained.
    if (!tmpl && log.lines.empty()) Problem(fmt::format("Template \"{}\" could not be loaded", path));
    loaded_[path] = tmpl;
    return tmpl;
  }

  // Uses the static parsers on local containers, so no loader component is needed and no live
  // dictionary changes. Tiles come first because segments are parsed against them. The first
  // LevelDataError becomes one problem and ends this pass before the counts are set.
  void CheckLevelData() {
    KitTileLoader::TileDictionary tiles;
    KitSegmentLoader::SegmentLists lists;
    try {
      const std::string tilesFile = "ServerData_tiles";
      const std::string segmentsFile = "ServerData_segments";
      std::string error;
      auto tilesText = engine::Resources::LoadText("JSON/LevelData/" + tilesFile, &error);
      if (!tilesText) throw LevelDataError(tilesFile, "", error);
      tiles = KitTileLoader::ParseTiles(*tilesText, tilesFile);
      auto segmentsText = engine::Resources::LoadText("JSON/LevelData/" + segmentsFile, &error);
      if (!segmentsText) throw LevelDataError(segmentsFile, "", error);
      lists = KitSegmentLoader::ParseSegments(*segmentsText, segmentsFile, tiles);
    } catch (const LevelDataError& e) {
      Problem(e.what());
      return;
    }
    report_.tiles = tiles.size();

    for (const auto& [name, tile] : tiles) {
      for (const auto& obstacle : tile->Obstacles) {
        if (obstacle.Type == TrkObstacleType::HOOP) {
          Problem(fmt::format("tile \"{}\" uses HOOP, which has no model", name));
        }
      }
    }

    // Keyed by address, so a segment that sits in several location lists adds one to the total.
    std::set<const TrkSegment*> unique;
    for (const SegmentSpawnLoc loc : kPublished) {
      const auto& list = lists[static_cast<std::size_t>(loc)];
      // Segments admitted at each speed step. The step also indexes spawnSpeeds, which therefore
      // needs at least eight entries.
      std::array<int, 8> counts{};
      // At the lowest step: can locks ever leave nothing to draw?
      bool neverLocks = false;
      float longestLock = 0.0f;
      // Stays at SIZE_MAX while nothing is admitted at the lowest step; the estimate below runs
      // only when counts[0] is above zero, so it sees a real length.
      std::size_t shortest = SIZE_MAX;
      for (const auto& segment : list) {
        unique.insert(segment.get());
        for (std::size_t step = 0; step < counts.size(); ++step) {
          if (TrkSegmentManager::Admits(*segment, TrkSegmentManager::spawnSpeeds[step])) ++counts[step];
        }
        if (TrkSegmentManager::Admits(*segment, TrkSegmentManager::spawnSpeeds[0])) {
          // A single admitted segment without a lock time is enough: it can be drawn at any
          // moment, so the list cannot run dry.
          neverLocks = neverLocks || segment->TimeUntilNextAllowed <= 0.0f;
          longestLock = std::max(longestLock, segment->TimeUntilNextAllowed);
          // The worst case is built from the longest lock and the fewest tiles, even if they
          // belong to different segments, so the estimate errs towards reporting.
          shortest = std::min(shortest, segment->Definitions.size());
        }
        CheckSegment(loc, *segment);
      }
      report_.segmentsPerLocation[ToString(loc)] = counts;
      if (counts[0] == 0) {
        Problem(fmt::format("location {} has no segment at the lowest speed step", ToString(loc)));
      } else if (!neverLocks) {
        // Tiles are laid at the run speed, so within one lock time at most this
        // many segments can be drawn (and locked) one after another; a
        // transition list is drawn from only once per transition interval.
        const double drawsPerSecond =
            IsTransitionLocation(loc)
                ? 1.0 / TrkSegmentManager::TimeBetweenTransitions
                : TrkSegmentManager::spawnSpeeds[0] / static_cast<double>(std::max<std::size_t>(shortest, 1));
        // The added 1 is the draw at the moment the lock time starts. With 2 draws per second and
        // a longest lock of 30, floor(60) + 1 = 61 segments may be locked together.
        const double drawn = std::floor(longestLock * drawsPerSecond) + 1.0;
        // Equality is a problem too: with 61 segments and 61 possibly locked, none is left to
        // draw, so this example needs at least 62.
        if (static_cast<double>(counts[0]) <= drawn) {
          Problem(
              fmt::format("location {} can run out of unlocked segments at the lowest speed "
                          "step: {} segments, but up to {:.0f} may be locked at once",
                          ToString(loc), counts[0], drawn));
        }
      }
    }
    report_.segments = unique.size();
  }

  // An area transition is required in the transition lists and forbidden in the tutorial;
  // elsewhere it may be present or not. Tutorial tiles must also have names that PromptForTile
  // recognises.
  void CheckSegment(SegmentSpawnLoc loc, const TrkSegment& segment) {
    bool hasTransition = false;
    for (const auto& tile : segment.Definitions) {
      if (tile->Type == enCellType::AreaTransition) hasTransition = true;
      if (loc == SegmentSpawnLoc::Tutorial && PromptForTile(tile->Name) == TutorialPrompt::Unknown) {
        Problem(fmt::format("tutorial tile \"{}\" matches no tutorial prompt", tile->Name));
      }
    }
    const std::string first = segment.Definitions.empty() ? "" : segment.Definitions.front()->Name;
    if (loc == SegmentSpawnLoc::Tutorial && hasTransition) {
      Problem(fmt::format("the tutorial segment starting with \"{}\" has an area transition", first));
    }
    if (IsTransitionLocation(loc) && !hasTransition) {
      Problem(
          fmt::format("segment of {} starting with \"{}\" has no AreaTransition tile", ToString(loc), first));
    }
  }

  void CheckEnvironments() {
    BMXEnvironmentSet::Initialise();
    // Records that share a path are checked once, in path order.
    std::set<std::string> paths;
    for (const BMXEnvironmentAssetData* record : BMXEnvironmentManager::Instance().AssetData()) {
      paths.insert(record->Path);
    }
    for (const std::string& path : paths) {
      auto tmpl = Load(path);
      if (!tmpl) continue;
      const auto colliders = CollidersOf(*tmpl);
      bool ground = false;
      for (const auto& c : colliders) {
        // One collider has to cover the whole area by itself. A box over z -20 to 20 and x -3 to 3
        // passes; two boxes meeting at z 0 do not, even though together they cover the same
        // ground.
        if (c.layer == kWalkableLayer && c.bounds.min().z <= -19.9f && c.bounds.max().z >= 19.9f &&
            c.bounds.min().x <= -kLaneHalfWidth && c.bounds.max().x >= kLaneHalfWidth) {
          ground = true;
        }
        // The comparison is strict, so a box from x 2.4 to 5 just touches the lanes and is
        // accepted, while one from -3 to -2.3 is reported. Height and z are not looked at, so a
        // box high above the lanes is reported as well.
        if (c.layer == kDefaultLayer && c.bounds.max().x > -kLaneHalfWidth &&
            c.bounds.min().x < kLaneHalfWidth) {
          Problem(fmt::format("environment \"{}\": a layer-0 collider on \"{}\" stands in the lanes", path,
                              c.collider->sceneObject().name()));
        }
      }
      if (!ground) {
        Problem(
            fmt::format("environment \"{}\" has no ground collider on layer 14 over the whole cell", path));
      }
    }
    CheckTransitionEnds();
  }

  // A transition blends one theme into the next, so the ground at its far
  // end must go on as its destination's tiles begin, and at its near end as
  // its own theme's tiles end; else the rider meets a hard edge.
  void CheckTransitionEnds() {
    using S = enCellSubTheme;
    using End = CellGround::End;
    // Tutorial appears only as a starting theme; transitions into it are not checked.
    for (const S from : {S::City1, S::Park1, S::City2, S::Park2, S::Tutorial}) {
      const BMXEnvironmentThemeSet& own = BMXEnvironmentSet::ForTheme(from);
      for (const S to : {S::City1, S::Park1, S::City2, S::Park2}) {
        const auto& record = BMXEnvironmentSet::TransitionInto(own, to);
        // A pair of themes without a transition is not a fault here.
        if (!record) continue;
        const auto transition = Load(record->Path);
        if (!transition) continue;
        const BMXEnvironmentThemeSet& into = BMXEnvironmentSet::ForTheme(to);
        const auto farEnd = CellGround::AtEnd(transition->root(), End::Far);
        const auto nearEnd = CellGround::AtEnd(transition->root(), End::Near);
        // Either straight tile is compared when it is set, and a mismatch is reported for each.
        // Travel runs from near to far, so the transition's far end meets the next tile's near
        // end.
        for (const auto* tile : {&into.Straight1, &into.StraightCross}) {
          if (!*tile) continue;
          const auto next = Load((*tile)->Path);
          if (next && !CellGround::Same(farEnd, CellGround::AtEnd(next->root(), End::Near))) {
            Problem(fmt::format("transition {} -> {} (\"{}\") ends in other ground than \"{}\" begins with",
                                ToString(from), ToString(to), record->Path, (*tile)->Path));
          }
        }
        // The mirrored check: the far end of the theme's own tile leads to the near end of the
        // transition.
        for (const auto* tile : {&own.Straight1, &own.StraightCross}) {
          if (!*tile) continue;
          const auto before = Load((*tile)->Path);
          if (before && !CellGround::Same(nearEnd, CellGround::AtEnd(before->root(), End::Far))) {
            Problem(fmt::format("transition {} -> {} (\"{}\") begins in other ground than \"{}\" ends with",
                                ToString(from), ToString(to), record->Path, (*tile)->Path));
          }
        }
      }
    }
  }

  // The field name, not the template, decides which colliders are demanded. Names without a branch
  // of their own are treated as obstacles to crash into.
  void CheckObstacle(const std::string& field, const engine::Template& tmpl) {
    const std::string& path = tmpl.path();
    const auto cs = CollidersOf(tmpl);
    // Reports and carries on, so one obstacle can give several problems, as a SignDuck lacking
    // both bar and beam does.
    auto need = [&](bool ok, std::string_view what) {
      if (!ok) Problem(fmt::format("obstacle {} (\"{}\") needs {}", field, path, what));
    };
    need(!cs.empty(), "a box collider");
    // Without colliders the role checks would only repeat the fault, and cs.front() below needs at
    // least one.
    if (cs.empty()) return;
    // True for names that begin with "Ramp" and go on; plain "Ramp" is the spring plate and has
    // its own branch. Names also containing "Platform" must be tested before the general ramp
    // case, or they would be asked for a slope.
    const bool isRamp = field.rfind("Ramp", 0) == 0 && field != "Ramp";
    if (field == "Pond") {
      need(Any(cs, kWalkableLayer, "Water"), "a water box on layer 14 tagged \"Water\"");
    } else if (field == "Ramp") {
      need(Any(cs, kSpringLayer, "Spring"), "a plate on layer 16 tagged \"Spring\"");
    } else if (field == "TelephoneLine") {
      need(Any(cs, kGrindLayer, "Grind"), "a wire on layer 19 tagged \"Grind\"");
    } else if (field == "SignDuck") {
      need(Any(cs, kDefaultLayer, "SlideStart"), "a bar on layer 0 under \"SlideStart\"");
      need(Any(cs, kSlidableLayer), "a beam on layer 15");
    } else if (field == "WoodenLog") {
      need(Any(cs, kDefaultLayer, "Pipe"), "a pipe volume on layer 0 under \"Pipe\"");
    } else if (isRamp && field.find("Platform") != std::string::npos) {
      need(Any(cs, kWalkableLayer), "a top on layer 14");
    } else if (isRamp) {
      need(Any(cs, kRampLayer, "Ramp") || Any(cs, kRampLayer, "Slide"),
           "a slope on layer 17 tagged \"Ramp\" or \"Slide\"");
    } else {
      // The first collider decides a crash.
      need(cs.front().layer == kDefaultLayer, "its first collider on layer 0");
    }
  }

  void Require(const ModelTemplate& model, std::string_view what) {
    if (!model) Problem(fmt::format("{}: {} is missing", kGameSceneDescription, what));
  }

  // The templates the game scene names: loading the scene loads them all.
  void CheckSceneTemplates() {
    auto sceneTemplate = Load(kGameSceneDescription);
    if (!sceneTemplate) return;
    const engine::SceneObject& root = sceneTemplate->root();
    const auto* manager = root.GetComponentInChildren<GameManager>(/*includeInactive=*/true);
    if (!manager) {
      Problem(fmt::format("{} has no GameManager", kGameSceneDescription));
      return;
    }
    for (const ObstacleModelSet::Entry& entry : ObstacleModelSet::Entries()) {
      // The entry holds a pointer to a member, which picks the model of that name out of the
      // manager's Obstacles.
      const ModelTemplate& model = manager->Obstacles.*entry.model;
      Require(model, fmt::format("the obstacle model {}", entry.name));
      if (model) CheckObstacle(entry.name, *model);
    }
    Require(manager->goodBadModels.WaterModel, "the water item");
    Require(manager->goodBadModels.FireModel, "the fire item");
    Require(manager->SpecialObjectTemplate, "the special wall");
    if (const auto* coins = root.GetComponentInChildren<GameCoinManager>(true)) {
      Require(coins->CoinTemplate, "the coin");
      Require(coins->SpecialCoinTemplate, "the shiny coin");
    } else {
      Problem(fmt::format("{} has no GameCoinManager", kGameSceneDescription));
    }
    const auto* clouds = root.GetComponentInChildren<Clouds>(true);
    // No Clouds component and too short a list give the same problem; single clouds are checked
    // for presence only when there are at least three.
    if (!clouds || clouds->CloudObjects.size() < 3) {
      Problem(fmt::format("{} names fewer than three clouds", kGameSceneDescription));
    } else {
      for (const auto& cloud : clouds->CloudObjects) Require(cloud, "a cloud");
    }
  }

  LevelDataReport report_;
  // Holding the templates here keeps them alive for the whole run. A null value marks a path that
  // failed to load.
  std::map<std::string, std::shared_ptr<const engine::Template>> loaded_;
};

}  // namespace

nlohmann::json LevelDataReport::ToJson() const {
  // Made an object from the start, so that without any location it is written as {} rather than
  // null. Each location's counts become an array in speed-step order.
  nlohmann::json perLocation = nlohmann::json::object();
  for (const auto& [name, counts] : segmentsPerLocation) perLocation[name] = counts;
  return {{"tiles", tiles},
          {"segments", segments},
          {"segments_per_location", perLocation},
          {"templates", templates},
          {"problems", problems}};
}

// A new Validator for each call, so problems and cached templates do not carry over from an
// earlier report.
LevelDataReport ValidateLevelData() { return Validator().Run(); }
