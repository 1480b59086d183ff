/*
 * Checks that sky and fog settings take from a JSON material just the values it gives properly,
 * and that a failed load leaves them alone. Each test writes its material below a temporary
 * resource root, then applies it by a path relative to that root, without the extension. The root
 * is static state, so the fixture swaps it in and puts the old one back.
 */
#include "engine/scene/RenderSettings.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

class RenderSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory,
    // which TearDown deletes whole.
    root_ = std::filesystem::temp_directory_path() / ("pedalosaur-sky-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Materials");
    // Must be read before SetRoot replaces it, or TearDown would have nothing to restore.
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(root_.string());
  }
  void TearDown() override {
    engine::Resources::SetRoot(previousRoot_);
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test loads the file.
    std::ofstream(root_ / "Materials" / (name + ".json")) << text;
  }

  std::filesystem::path root_;
  std::string previousRoot_;
  engine::Scene scene;
};

TEST_F(RenderSettingsTest, AMaterialSetsWhatItNamesAndLeavesTheRest) {
  Write("Dusk", R"({"skyTop": [0.1, 0.2, 0.3], "fogEnd": 120})");
  engine::RenderSettings& settings = scene.Extension<engine::RenderSettings>();
  // Copies, not references: a reference would compare the setting with itself after the material
  // is applied.
  const engine::Vector3 horizon = settings.skyHorizon;
  const float fogStart = settings.fogStart;
  ASSERT_TRUE(settings.ApplyMaterial("Materials/Dusk"));
  EXPECT_EQ(settings.skyTop, engine::Vector3(0.1f, 0.2f, 0.3f));
  EXPECT_FLOAT_EQ(settings.fogEnd, 120.0f);
  EXPECT_EQ(settings.skyHorizon, horizon);
  EXPECT_FLOAT_EQ(settings.fogStart, fogStart);
}

TEST_F(RenderSettingsTest, AMaterialReadOnceActsAsReadingItAgainOverAnySettings) {
  // A number of the wrong type keeps its old value, alone of its vector's.
  Write("Odd", R"({"skyTop": [0.1, "high", 0.3], "sunColor": [1, 0.5], "fogStart": 0})");
  // Parsed once, outside the loop, and then applied to several starting states.
  const std::optional<engine::RenderSettings::Material> odd =
      engine::RenderSettings::LoadMaterial("Materials/Odd");
  ASSERT_TRUE(odd.has_value());
  engine::RenderSettings& settings = scene.Extension<engine::RenderSettings>();
  for (float seed : {0.0f, 1.0f, 0.25f}) {
    SCOPED_TRACE(seed);
    settings.skyTop = {seed, seed + 0.5f, seed};
    settings.sunColor = engine::Vector3(seed);
    settings.fogStart = seed + 3.0f;
    // A second scene has settings of its own, so reading the file and applying the parsed material
    // start from equal values without affecting each other.
    engine::Scene other;
    engine::RenderSettings& read = other.Extension<engine::RenderSettings>();
    read.skyTop = settings.skyTop;
    read.sunColor = settings.sunColor;
    read.fogStart = settings.fogStart;
    ASSERT_TRUE(read.ApplyMaterial("Materials/Odd"));
    settings.Apply(*odd);
    // With seed 0.25 the sky goes from (0.25, 0.75, 0.25) to (0.1, 0.75, 0.3): the string in the
    // middle leaves y alone.
    EXPECT_EQ(settings.skyTop, engine::Vector3(0.1f, seed + 0.5f, 0.3f));
    EXPECT_EQ(settings.skyTop, read.skyTop);
    // An array of two numbers does not fill a vector, so the whole colour stays, even the parts
    // that were given.
    EXPECT_EQ(settings.sunColor, engine::Vector3(seed));
    EXPECT_EQ(settings.fogStart, 0.0f);
    EXPECT_EQ(settings.fogEnd, read.fogEnd);
  }
}

TEST_F(RenderSettingsTest, AMissingOrBrokenMaterialChangesNothingAndSaysSo) {
  Write("Broken", R"({"skyTop": [0.1, )");
  engine::RenderSettings& settings = scene.Extension<engine::RenderSettings>();
  const engine::Vector3 top = settings.skyTop;
  for (const char* path : {"Materials/Broken", "Materials/Nowhere"}) {
    SCOPED_TRACE(path);
    // A new sink for each path starts the count at zero, so each failure must log exactly one
    // error.
    engine::CapturingLogSink log;
    EXPECT_FALSE(settings.ApplyMaterial(path));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The broken text holds a readable 0.1 before it breaks off; not even that may reach the
    // settings.
    EXPECT_EQ(settings.skyTop, top);
  }
}

}  // namespace
