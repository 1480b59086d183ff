/*
 * Keeps a list of pointers to the environment records and loads or drops their templates by tag.
 * Records add and remove themselves through their constructor and destructor, and report load
 * results back to the manager. LoadEnvironment drives the rest: it builds the sets if needed,
 * unloads a different tag, then loads the records that match.
 */
#include "track/BMXEnvironmentManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Resources.hpp"
#include "track/BMXEnvironmentSet.hpp"

#include <algorithm>

BMXEnvironmentAssetData::BMXEnvironmentAssetData(std::string path, enCellTag tag)
    : Tag(tag), Path(std::move(path)) {
  BMXEnvironmentManager::Instance().Register(this);
}

BMXEnvironmentAssetData::~BMXEnvironmentAssetData() { BMXEnvironmentManager::Instance().Unregister(this); }

void BMXEnvironmentAssetData::Load() {
  objectData_ = engine::Resources::LoadTemplate(Path);
  if (objectData_) {
    // Forgetting the path lets a later failure be logged again.
    BMXEnvironmentManager::Instance().ClearReport(Path);
  } else {
    BMXEnvironmentManager::Instance().ReportMissing(Path, "could not be loaded");
  }
}

// Gives up just this record's share; a Model handed out earlier keeps its template alive.
void BMXEnvironmentAssetData::Unload() { objectData_.reset(); }

BMXEnvironmentAssetData::Model BMXEnvironmentAssetData::ObjectData() const {
  if (!objectData_) BMXEnvironmentManager::Instance().ReportMissing(Path, "is not loaded");
  return objectData_;
}

BMXEnvironmentManager& BMXEnvironmentManager::Instance() {
  // Never destroyed: the sets' records unregister in their destructors,
  // which run at exit in no order we control.
  static BMXEnvironmentManager* const manager = new BMXEnvironmentManager();
  return *manager;
}

void BMXEnvironmentManager::Initialise() {
  if (m_HasInitialised) return;
  m_HasInitialised = true;
  BMXEnvironmentSet::Initialise();
}

void BMXEnvironmentManager::LoadEnvironment(enCellTag tag) {
  // Has to come before the loop below, which finds no set records until they are built and
  // registered.
  Initialise();
  if (m_HasLoadedTheme) {
    if (m_CurrentTag == tag) return;
    UnloadEnvironment(m_CurrentTag);
  }
  // Set after the unload above, because UnloadEnvironment clears this flag.
  m_HasLoadedTheme = true;
  m_CurrentTag = tag;
  for (BMXEnvironmentAssetData* record : assetData_) {
    if (record->Tag == tag) record->Load();
  }
}

void BMXEnvironmentManager::UnloadEnvironment(enCellTag tag) {
  m_HasLoadedTheme = false;
  for (BMXEnvironmentAssetData* record : assetData_) {
    if (record->Tag == tag) record->Unload();
  }
  // Runs after the loop so that the records' own references are already gone.
  engine::Resources::UnloadUnusedAssets();
}

void BMXEnvironmentManager::Register(BMXEnvironmentAssetData* record) {
  if (std::find(assetData_.begin(), assetData_.end(), record) == assetData_.end()) {
    assetData_.push_back(record);
  }
}

void BMXEnvironmentManager::Unregister(BMXEnvironmentAssetData* record) {
  assetData_.erase(std::remove(assetData_.begin(), assetData_.end(), record), assetData_.end());
}

void BMXEnvironmentManager::ReportMissing(const std::string& path, const char* what) {
  // insert succeeds just once per path, so City1 and Park2, which share forest paths, log one
  // error between them.
  if (reportedPaths_.insert(path).second) {
    engine::Log::Error("Environment model \"{}\" {}", path, what);
  }
}

void BMXEnvironmentManager::ClearReport(const std::string& path) {
  if (!reportedPaths_.empty()) reportedPaths_.erase(path);
}
