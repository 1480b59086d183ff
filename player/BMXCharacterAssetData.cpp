/*
 * Holds the character models by path and loads them on demand. A record pairs a path with a shared
 * reference to its template, which is null until Load succeeds; the roster indexes records by
 * dinosaur number and then by costume. Paths given to Configure take precedence, because
 * Initialize fills in the built-in names only while the table is empty. A caller fetches a record
 * with GetCharacter, loads it and then reads the template through ObjectData.
 */
#include "player/BMXCharacterAssetData.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Template.hpp"

void BMXCharacterAssetData::Load() {
  objectData_ = engine::Resources::LoadTemplate(Path);
  if (!objectData_) engine::Log::Error("BMXCharacterAssetData: could not load the model \"{}\"", Path);
}

const engine::Template* BMXCharacterAssetData::ObjectData() const {
  if (!objectData_) {
    engine::Log::Error("BMXCharacterAssetData: the model \"{}\" is not loaded", Path);
    return nullptr;
  }
  // The pointer is borrowed: Unload or another Load drops this record's share in the template, so
  // don't keep it across either.
  return objectData_.get();
}

CharacterAssetRoster::CharacterAssetRoster(const CharacterAssetRoster& other) : engine::Component(other) {
  m_CharacterAssetData.reserve(other.m_CharacterAssetData.size());
  for (const auto& costumes : other.m_CharacterAssetData) {
    std::vector<BMXCharacterAssetData>& copy = m_CharacterAssetData.emplace_back();
    // Building from the path alone leaves the new record's template null, so a copy has to load
    // its own.
    for (const BMXCharacterAssetData& record : costumes) copy.emplace_back(record.Path);
  }
}

void CharacterAssetRoster::Configure(const engine::JsonValue& json) {
  const engine::JsonValue table = json["m_CharacterAssetData"];
  // Without an array the table stays as it was, which lets Initialize still supply the built-in
  // models.
  if (!table.IsArray()) return;
  m_CharacterAssetData.clear();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const engine::JsonValue entry = table[i];
    std::vector<BMXCharacterAssetData>& costumes = m_CharacterAssetData.emplace_back();
    if (entry.IsArray()) {
      for (std::size_t c = 0; c < entry.size(); ++c) costumes.emplace_back(entry[c].AsString());
    } else {
      // A lone path becomes a list of one, reachable as costume 0.
      costumes.emplace_back(entry.AsString());
    }
  }
}

void CharacterAssetRoster::Initialize() {
  // An empty array in the configuration also ends up here as an empty table and gets the built-in
  // models.
  if (!m_CharacterAssetData.empty()) return;
  for (const char* name : kModelNames) {
    // With the prefix "ToonDinosaurs/", number 7 becomes "ToonDinosaurs/TRex" as its costume 0.
    m_CharacterAssetData.push_back({BMXCharacterAssetData(std::string(PathPrefix()) + name)});
  }
}

BMXCharacterAssetData* CharacterAssetRoster::GetCharacter(int pos, int costume) {
  // The sign is tested before the cast, since -1 as a size_t would turn into a huge index.
  if (pos < 0 || static_cast<std::size_t>(pos) >= m_CharacterAssetData.size()) return nullptr;
  std::vector<BMXCharacterAssetData>& costumes = m_CharacterAssetData[static_cast<std::size_t>(pos)];
  if (costume < 0 || static_cast<std::size_t>(costume) >= costumes.size()) return nullptr;
  return &costumes[static_cast<std::size_t>(costume)];
}

void CharacterAssetRoster::ClearCharacters() {
  for (auto& costumes : m_CharacterAssetData) {
    // The paths stay in the table, so a record can be loaded again later.
    for (BMXCharacterAssetData& record : costumes) record.Unload();
  }
}
