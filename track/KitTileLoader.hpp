#pragma once
#include "engine/scene/Component.hpp"
#include "track/KitTile.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// Reads the tile definitions ("JSON/LevelData/<file>") into the tile
// dictionary. A scene component; the one created last is the class-level
// instance that Load and tileList use. Bad data throws LevelDataError and
// leaves the dictionary as it was.
class KitTileLoader : public engine::ComponentOf<KitTileLoader> {
 public:
  // Tiles are shared: segments keep the ones they lay.
  using TileDictionary = std::map<std::string, std::shared_ptr<const KitTile>, std::less<>>;

  KitTileLoader() = default;
  KitTileLoader(const KitTileLoader& other) = default;
  ~KitTileLoader() override;

  static KitTileLoader* Instance() { return s_instance; }

  // Reads the resource and adds its tiles; does nothing without an instance.
  static void Load(std::string_view filename);
  // The instance's dictionary, or null without an instance.
  static const TileDictionary* tileList();

  // Adds the tiles of a tile file's text; `fileLabel` names it in errors.
  void LoadFromText(std::string_view text, std::string_view fileLabel);
  const TileDictionary& tiles() const { return tiles_; }

  // The tiles of a tile file's text on their own. A name already in
  // `existing` is a duplicate like one repeated within the text.
  static TileDictionary ParseTiles(std::string_view text, std::string_view fileLabel,
                                   const TileDictionary* existing = nullptr);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  TileDictionary tiles_;
  static inline KitTileLoader* s_instance = nullptr;
};
