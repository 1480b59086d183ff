/*
 * Records put themselves on one process-wide list when constructed and leave it when destroyed.
 * LoadEnvironment has the sets built if need be, drops the previous environment, then walks that
 * list and loads the records whose tag matches. Failures pass through a set of reported paths,
 * which a successful load clears for its path.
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

BMXEnvironmentAssetData::~BMXEnvironmentAssetData() {
  BMXEnvironmentManager::Instance().Unregister(this);
}

void BMXEnvironmentAssetData::Load() {
  m_ObjectData = engine::Resources::LoadTemplate(Path);
  if (m_ObjectData) {
    BMXEnvironmentManager::Instance().ClearReport(Path);
  } else {
    BMXEnvironmentManager::Instance().ReportMissing(Path, "could not be loaded");
  }
}

void BMXEnvironmentAssetData::Unload() { m_ObjectData.reset(); }

BMXEnvironmentAssetData::Model BMXEnvironmentAssetData::ObjectData() const {
  // A record whose load failed is already in the reported set, so this adds no second log line;
  // the caller still gets null.
  if (!m_ObjectData) BMXEnvironmentManager::Instance().ReportMissing(Path, "is not loaded");
  return m_ObjectData;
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
  Initialise();
  if (m_HasLoadedTheme) {
    if (m_CurrentTag == tag) return;
    UnloadEnvironment(m_CurrentTag);
  }
  // Set after the unload above, because UnloadEnvironment clears this flag.
  m_HasLoadedTheme = true;
  m_CurrentTag = tag;
  for (BMXEnvironmentAssetData* record : m_AssetData) {
    if (record->Tag == tag) record->Load();
  }
}

void BMXEnvironmentManager::UnloadEnvironment(enCellTag tag) {
  m_HasLoadedTheme = false;
  for (BMXEnvironmentAssetData* record : m_AssetData) {
    if (record->Tag == tag) record->Unload();
  }
  // Comes after the records have let go of their templates, since their references would keep them
  // in use.
  engine::Resources::UnloadUnusedAssets();
}

void BMXEnvironmentManager::Register(BMXEnvironmentAssetData* record) {
  // Keeps a record from being listed, and so loaded, twice; appending preserves the order of
  // construction.
  if (std::find(m_AssetData.begin(), m_AssetData.end(), record) == m_AssetData.end()) {
    m_AssetData.push_back(record);
  }
}

void BMXEnvironmentManager::Unregister(BMXEnvironmentAssetData* record) {
  m_AssetData.erase(std::remove(m_AssetData.begin(), m_AssetData.end(), record),
                    m_AssetData.end());
}

void BMXEnvironmentManager::ReportMissing(const std::string& path, const char* what) {
  // The insert succeeds only for a new path, so two records sharing one missing path log a single
  // line.
  if (m_ReportedPaths.insert(path).second) {
    engine::Log::Error("Environment model \"{}\" {}", path, what);
  }
}

void BMXEnvironmentManager::ClearReport(const std::string& path) {
  if (!m_ReportedPaths.empty()) m_ReportedPaths.erase(path);
}
