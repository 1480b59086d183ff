#pragma once
#include "engine/scene/Component.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
}

// One dinosaur model by resource path, loaded on demand and dropped when
// another is wanted: only the models on display stay in memory.
class BMXCharacterAssetData {
 public:
  BMXCharacterAssetData() = default;
  explicit BMXCharacterAssetData(std::string path) : Path(std::move(path)) {}

  std::string Path;

  // A path that names nothing is logged and leaves the record unloaded.
  void Load();
  bool IsLoaded() const { return static_cast<bool>(objectData_); }
  void Unload() { objectData_.reset(); }
  // Null, with an error naming the path, while unloaded.
  const engine::Template* ObjectData() const;

 private:
  std::shared_ptr<const engine::Template> objectData_;
};

// The models of the eight dinosaurs by dinosaur number, each an array of
// costume variants (this game has only costume 0). The riding and the idle
// rosters differ only in where their models live.
class CharacterAssetRoster : public engine::Component {
 public:
  static constexpr int kDinosaurCount = 8;
  // Model file names by dinosaur number.
  static constexpr std::array<const char*, kDinosaurCount> kModelNames{
      "Velociraptor",    "Triceratops",        "Dilophosaurus", "Spinosaurus",
      "Parasaurolophus", "Pachycephalosaurus", "Ankylosaurus",  "TRex"};

  std::vector<std::vector<BMXCharacterAssetData>> m_CharacterAssetData;

  // Fills the table unless the scene already has.
  void Initialize();
  // Null for a dinosaur or costume the table does not have.
  BMXCharacterAssetData* GetCharacter(int pos, int costume);
  void ClearCharacters();
  void DestroyAll() { ClearCharacters(); }

  // Field "m_CharacterAssetData": by dinosaur number, a path or an array of
  // paths (one per costume), in place of the shipped models.
  void Configure(const engine::JsonValue& json) override;

 protected:
  CharacterAssetRoster() = default;
  // Copies carry the paths, never what is loaded.
  CharacterAssetRoster(const CharacterAssetRoster& other);

  // "ToonDinosaurs/" or the like; the model's file name follows.
  virtual const char* PathPrefix() const = 0;
  void Awake() override { Initialize(); }
};
