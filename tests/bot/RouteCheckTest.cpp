// `pedalosaur validate --routes` on a copy of the content whose only
// segments are made for the test: one that no rider can pass, one that a
// lane change gets through.
#include "app/AssetCopy.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using Json = nlohmann::json;

struct Outcome {
  int status = -1;
  std::string out;
};

Outcome RunGame(const std::string& args) {
  const std::string command = std::string(PEDALOSAUR_GAME_EXE) + " " + args + " 2>/dev/null";
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

Json Tree(float x, float z) {
  return {{"type", "TREE"}, {"locationNodes", {std::to_string(x) + ",0," + std::to_string(z)}}};
}

// "Test Wall": trunks side by side across the whole track (three in the
// lanes would leave gaps that a lane change can slip through). "Test Gap":
// trees in two lanes.
void WriteTestContent(const AssetCopy& assets, const Json& segments) {
  assets.Edit("JSON/LevelData/ServerData_tiles", [](Json& doc) {
    Json wall = Json::array();
    for (int i = 0; i <= 6; ++i) wall.push_back(Tree(-1.5f + 0.5f * static_cast<float>(i), 5.0f));
    doc["Tiles"].push_back({{"Name", "Test Wall"}, {"Type", "Run"}, {"Obstacles", wall}});
    doc["Tiles"].push_back(
        {{"Name", "Test Gap"}, {"Type", "Run"}, {"Obstacles", {Tree(0.0f, 5.0f), Tree(1.5f, 5.0f)}}});
  });
  assets.Edit("JSON/LevelData/ServerData_segments", [&](Json& doc) { doc["Segments"] = segments; });
}

Json Segment(const char* name, const char* tile, float min, float max) {
  return {{"Name", name},
          {"Tiles", {tile}},
          {"MinSpawnDistance", min},
          {"MaxSpawnDistance", max},
          {"TimeUntilNextAllowed", 0},
          {"location", "City"}};
}

}  // namespace

TEST(RouteCheck, ReportsEachRideThatCannotBePassed) {
  AssetCopy assets("routes-wall");
  // The wall is allowed at the speed steps 0.55 and 0.6 only; the gap at
  // the lowest step, ridden at the start speed and at the step's own.
  WriteTestContent(assets, Json::array({Segment("Test Walled", "Test Wall", 0.55f, 0.6f),
                                        Segment("Test Open", "Test Gap", 0.0f, 0.45f)}));
  const Outcome text = RunGame("validate --routes --assets " + assets.root().string());
  EXPECT_EQ(text.status, 1) << text.out;
  EXPECT_NE(text.out.find("Test Walled (City), step 2 (speed 0.55): crash into Tree on tile 1 of 1 "
                          "(\"Test Wall\")"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Test Walled (City), step 3 (speed 0.60): crash into Tree"), std::string::npos)
      << text.out;
  EXPECT_EQ(text.out.find("Test Open"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("2 segments, 4 rides"), std::string::npos) << text.out;

  const Outcome json = RunGame("validate --routes --json --assets " + assets.root().string());
  EXPECT_EQ(json.status, 1);
  const Json report = Json::parse(json.out);
  EXPECT_EQ(report["segments"], 2);
  EXPECT_EQ(report["rides"], 4);
  ASSERT_EQ(report["failures"].size(), 2u);
  EXPECT_EQ(report["failures"][0]["segment"], "Test Walled (City)");
  EXPECT_EQ(report["failures"][0]["step"], 2);
  EXPECT_NEAR(report["failures"][0]["speed"].get<double>(), 0.55, 1e-6);
  EXPECT_TRUE(report["problems"].empty());
}

TEST(RouteCheck, PassesWhenEveryRideGetsThrough) {
  AssetCopy assets("routes-open");
  WriteTestContent(assets, Json::array({Segment("Test Open", "Test Gap", 0.0f, 0.0f)}));
  const Outcome r = RunGame("validate --routes --assets " + assets.root().string());
  EXPECT_EQ(r.status, 0) << r.out;
  // Every one of the eight steps, and the start speed besides.
  EXPECT_NE(r.out.find("1 segments, 9 rides: all passed"), std::string::npos) << r.out;
}
