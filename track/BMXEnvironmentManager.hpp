#pragma once
#include "core/GameEnums.hpp"
#include "engine/scene/Template.hpp"

#include <memory>
#include <set>
#include <string>
#include <vector>

// One scenery model of an environment, by resource path. Constructing a
// record registers it with the manager, which loads and unloads the records
// by tag; records with the same path are separate records sharing the
// cached template. A record has identity (the manager points at it), so it
// is neither copied nor moved.
class BMXEnvironmentAssetData {
 public:
  using Model = std::shared_ptr<const engine::Template>;

  explicit BMXEnvironmentAssetData(std::string path, enCellTag tag = enCellTag::Utah);
  ~BMXEnvironmentAssetData();
  BMXEnvironmentAssetData(const BMXEnvironmentAssetData&) = delete;
  BMXEnvironmentAssetData& operator=(const BMXEnvironmentAssetData&) = delete;

  enCellTag Tag;
  std::string Path;

  // A path that does not resolve leaves the record without a template;
  // cells that would use it get no model.
  void Load();
  void Unload();
  // The loaded template, or null (logged) before loading, after unloading
  // or when the path did not resolve.
  Model ObjectData() const;
  bool IsLoaded() const { return objectData_ != nullptr; }

 private:
  Model objectData_;
};

// Owns the list of environment records and which environment is loaded.
// One plain object per process, made on first use.
class BMXEnvironmentManager {
 public:
  static BMXEnvironmentManager& Instance();

  // Builds the five environment sets' records, once per process.
  void Initialise();
  // Unloads a different environment first; the loaded one again is a no-op.
  // Initialises first if nobody has yet, so a track can be built before the
  // menus exist.
  void LoadEnvironment(enCellTag tag);
  // Drops the tag's templates and lets the resources free what nothing uses.
  void UnloadEnvironment(enCellTag tag);

  const std::vector<BMXEnvironmentAssetData*>& AssetData() const { return assetData_; }
  bool HasLoadedTheme() const { return m_HasLoadedTheme; }
  bool HasInitialised() const { return m_HasInitialised; }
  enCellTag CurrentTag() const { return m_CurrentTag; }

 private:
  friend class BMXEnvironmentAssetData;

  BMXEnvironmentManager() = default;
  void Register(BMXEnvironmentAssetData* record);
  void Unregister(BMXEnvironmentAssetData* record);
  // A missing model is reported once per path, not on every cell that
  // asks for it; a later successful load clears the report.
  void ReportMissing(const std::string& path, const char* what);
  void ClearReport(const std::string& path);

  std::vector<BMXEnvironmentAssetData*> assetData_;
  std::set<std::string, std::less<>> reportedPaths_;
  bool m_HasLoadedTheme = false;
  bool m_HasInitialised = false;
  enCellTag m_CurrentTag = enCellTag::Utah;
};
