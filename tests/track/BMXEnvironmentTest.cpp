/*
 * Checks which scenery template the helper returns for the current tag and sub-theme, and how the
 * manager loads, keeps and drops those templates. The fixture writes a tiny JSON file for each
 * path in the manager's records into a temporary resource root, so the name of a returned model
 * tells which path it came from. The helper takes its choice from TempData, while the manager and
 * the resource cache are shared by the process, which is why set-up and teardown both unload. A
 * last test leaves the fixture aside and looks for the same paths among the shipped assets.
 */
#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Resources.hpp"
#include "track/BMXEnvironmentHelper.hpp"
#include "track/BMXEnvironmentManager.hpp"
#include "track/BMXEnvironmentSet.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using Helper = BMXEnvironmentHelper;

// A resource root holding a small template, named after its file, at every
// environment path.
class BMXEnvironmentTest : public testing::Test {
 protected:
  void SetUp() override {
    TempData::ResetToInitial();
    // Kept so that TearDown can put it back; later tests in the same process read the same root.
    previousRoot = engine::Resources::Root();
    std::string pattern = (fs::temp_directory_path() / "environments-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
    // writable buffer, and the final name is known only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    manager.Initialise();
    for (const BMXEnvironmentAssetData* record : manager.AssetData()) {
      // The record path "Environments/IceTheme/IceStartEnv" becomes IceStartEnv.json below the
      // root, holding the name "IceStartEnv". The folders are made first because an output stream
      // creates none. Records that share a path just write the same content twice.
      const fs::path file = root / (record->Path + ".json");
      fs::create_directories(file.parent_path());
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before anything loads it.
      std::ofstream(file) << R"({"name": ")" << file.stem().string() << R"("})";
    }
    engine::Resources::SetRoot(root.string());
    // Starts clean of earlier tests' reports: a good load clears them.
    manager.LoadEnvironment(enCellTag::Utah);
    // Leaves nothing loaded, so each test decides for itself when loading happens.
    manager.UnloadEnvironment(enCellTag::Utah);
  }
  void TearDown() override {
    manager.UnloadEnvironment(enCellTag::Utah);
    engine::Resources::SetRoot(previousRoot);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(root, ec);
    TempData::ResetToInitial();
  }

  // A null model gives an empty name, so a lookup that finds nothing shows up as a mismatch
  // instead of a crash.
  static std::string Name(const Helper::Model& model) { return model ? model->root().name() : ""; }

  // Counts error lines holding the fragment anywhere in their text. The sink is a member built
  // before SetUp runs, so lines logged during set-up count too.
  int ErrorsNaming(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : log.lines) {
      n += line.level == engine::LogLevel::Error && line.text.find(fragment) != std::string::npos;
    }
    return n;
  }

  // One instance serves the whole process; what a test loads stays loaded until something unloads
  // it.
  BMXEnvironmentManager& manager = BMXEnvironmentManager::Instance();
  engine::CapturingLogSink log;
  std::string previousRoot;
  fs::path root;
};

TEST_F(BMXEnvironmentTest, ModelsFollowTheSubThemeAndCellType) {
  manager.LoadEnvironment(enCellTag::Utah);
  struct Case {
    enCellSubTheme theme;
    const char* start;
    const char* straight;
    const char* crossroad;
  };
  // Park2 and the tutorial start on City1's start tile but keep their own straights.
  const Case cases[] = {
      {enCellSubTheme::Default, "ForestStartEnv", "ForestEnv1", "ForestEnv2"},
      {enCellSubTheme::City1, "ForestStartEnv", "ForestEnv1", "ForestEnv2"},
      {enCellSubTheme::Park1, "IceStartEnv", "IceEnv1", "IceEnv2"},
      {enCellSubTheme::City2, "DesertStartEnv", "DesertEnv1", "DesertEnv2"},
      {enCellSubTheme::Park2, "ForestStartEnv", "ForestEnv1", "ForestEnv2"},
      {enCellSubTheme::Tutorial, "ForestStartEnv", "ForestEnv1", "ForestEnv2"},
  };
  for (const Case& c : cases) {
    TempData::CurrentSubTheme = c.theme;
    EXPECT_EQ(Name(Helper::GetStartTile(nullptr)), c.start) << ToString(c.theme);
    // One fixed name is expected per sub-theme although the calls are named random, so no seed is
    // set.
    EXPECT_EQ(Name(Helper::GetRandomStraightTile(nullptr, false)), c.straight) << ToString(c.theme);
    EXPECT_EQ(Name(Helper::GetRandomCrossroadTile(nullptr, true)), c.crossroad) << ToString(c.theme);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  // Only Utah has models.
  TempData::CurrentTag = static_cast<enCellTag>(1);
  // Utah's templates are still loaded at this point, so the null comes from the tag alone.
  EXPECT_EQ(Helper::GetRandomStraightTile(nullptr, false), nullptr);
}

TEST_F(BMXEnvironmentTest, TransitionsLeadOutOfTheCurrentSubTheme) {
  manager.LoadEnvironment(enCellTag::Utah);
  using S = enCellSubTheme;
  // The order is tied to the columns of the table below; moving an entry means moving its column
  // in every row.
  const S targets[] = {S::City1, S::Park1, S::City2, S::Park2, S::Default, S::Tutorial};
  struct Case {
    S from;
    const char* to[6];  // per target above; "" is none
  };
  const Case cases[] = {
      {S::Default, {"", "ForestEnv4", "ForestEnv3", "ForestEnv5", "", ""}},
      {S::City1, {"", "ForestEnv4", "ForestEnv3", "ForestEnv5", "", ""}},
      // Each ends in its destination's scenery: Park2 is forest like City1.
      {S::Park1, {"IceEnv3", "", "IceEnv4", "IceEnv3", "", ""}},
      {S::City2, {"DesertEnv3", "DesertEnv4", "", "DesertEnv5", "", ""}},
      {S::Park2, {"ForestEnv5", "ForestEnv4", "ForestEnv3", "", "", ""}},
      {S::Tutorial, {"", "ForestEnv4", "ForestEnv3", "ForestEnv5", "", ""}},
  };
  for (const Case& c : cases) {
    TempData::CurrentSubTheme = c.from;
    for (std::size_t i = 0; i < std::size(targets); ++i) {
      // For City2 with i = 1 the target is Park1, and column 1 of that row asks for DesertEnv4.
      // All 36 pairs are tried, including each sub-theme to itself, which has no transition.
      EXPECT_EQ(Name(Helper::GetTransition(nullptr, targets[i])), c.to[i])
          << ToString(c.from) << " to " << ToString(targets[i]);
    }
  }
  // A missing pair is no fault.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BMXEnvironmentTest, LoadingTheLoadedTagAgainKeepsItAndAnotherTagUnloadsIt) {
  // Each set's records are separate, also where they share a path.
  ASSERT_EQ(manager.AssetData().size(), 29u);

  manager.LoadEnvironment(enCellTag::Utah);
  EXPECT_TRUE(manager.HasLoadedTheme());
  EXPECT_EQ(manager.CurrentTag(), enCellTag::Utah);
  for (const BMXEnvironmentAssetData* record : manager.AssetData()) {
    EXPECT_TRUE(record->IsLoaded()) << record->Path;
  }

  // With the cache forgotten, a second load would produce new templates.
  const Helper::Model before = BMXEnvironmentSet::Park1.Straight1->ObjectData();
  engine::Resources::Clear();
  manager.LoadEnvironment(enCellTag::Utah);
  // The same pointer after the cache was cleared shows that the second call for the loaded tag did
  // not load again.
  EXPECT_EQ(BMXEnvironmentSet::Park1.Straight1->ObjectData(), before);

  // This tag has no models, yet it still replaces Utah: the old records are emptied and the
  // current tag changes.
  manager.LoadEnvironment(static_cast<enCellTag>(1));
  EXPECT_EQ(manager.CurrentTag(), static_cast<enCellTag>(1));
  for (const BMXEnvironmentAssetData* record : manager.AssetData()) {
    EXPECT_FALSE(record->IsLoaded()) << record->Path;
  }
}

TEST_F(BMXEnvironmentTest, UnloadingDropsTheTemplatesAndTheHelperAnswersNone) {
  manager.LoadEnvironment(enCellTag::Utah);
  // Makes the later check for zero meaningful, since an already empty cache would pass it too.
  ASSERT_GT(engine::Resources::CachedCount(), 0u);
  manager.UnloadEnvironment(enCellTag::Utah);
  EXPECT_FALSE(manager.HasLoadedTheme());
  EXPECT_EQ(engine::Resources::CachedCount(), 0u);

  TempData::CurrentSubTheme = enCellSubTheme::City2;
  EXPECT_EQ(Helper::GetStartTile(nullptr), nullptr);
  // Asked twice on purpose: both calls answer null, but the count below allows only one report.
  EXPECT_EQ(Helper::GetStartTile(nullptr), nullptr);
  EXPECT_EQ(ErrorsNaming("\"Environments/DesertTheme/DesertStartEnv\" is not loaded"), 1);

  // The next track build brings it back.
  manager.LoadEnvironment(enCellTag::Utah);
  EXPECT_EQ(Name(Helper::GetStartTile(nullptr)), "DesertStartEnv");
}

TEST_F(BMXEnvironmentTest, MissingTemplateIsLoggedOnceAndTheRestStillLoads) {
  const std::string path = "Environments/IceTheme/IceStartEnv";
  fs::remove(root / (path + ".json"));
  // Set-up has already loaded this template once, so the cache is cleared to make the next load go
  // to the disk and find the file gone.
  engine::Resources::Clear();

  manager.LoadEnvironment(enCellTag::Utah);
  EXPECT_EQ(ErrorsNaming("Environment model \"" + path + "\" could not be loaded"), 1);
  // Taken as a baseline rather than assumed to be 1, because other error lines may name the same
  // path.
  const int errors = ErrorsNaming(path);
  EXPECT_FALSE(BMXEnvironmentSet::Park1.StartTile->IsLoaded());
  EXPECT_TRUE(BMXEnvironmentSet::Park1.Straight1->IsLoaded());

  // Every cell that asks, and every later track build, stays quiet about it.
  TempData::CurrentSubTheme = enCellSubTheme::Park1;
  // Each round asks for the missing start tile, checks that its neighbour still works, then
  // rebuilds. Three rounds must add no error to the baseline, whether about this path or another.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Helper::GetStartTile(nullptr), nullptr);
    EXPECT_EQ(Name(Helper::GetRandomStraightTile(nullptr, false)), "IceEnv1");
    manager.UnloadEnvironment(enCellTag::Utah);
    manager.LoadEnvironment(enCellTag::Utah);
  }
  EXPECT_EQ(ErrorsNaming(path), errors);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), errors);
}

// Only tests that the files exist, straight on the file system; nothing is loaded or parsed. It
// initialises the manager itself because it may run without the fixture's tests before it.
TEST(BMXEnvironmentContentTest, EveryEnvironmentPathHasAShippedTemplate) {
  BMXEnvironmentManager& manager = BMXEnvironmentManager::Instance();
  manager.Initialise();
  const fs::path resources = fs::path(PEDALOSAUR_ASSET_DIR) / "Resources";
  for (const BMXEnvironmentAssetData* record : manager.AssetData()) {
    EXPECT_TRUE(fs::is_regular_file(resources / (record->Path + ".json"))) << record->Path;
  }
}

}  // namespace
