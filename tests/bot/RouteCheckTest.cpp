// `pedalosaur validate --routes` on a copy of the content whose only
// segments are made for the test: one that no rider can pass, one that a
// lane change gets through.
#include "app/AssetCopy.hpp"
#include "fixtures/GameCommand.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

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
  // the lowest step, ridden at the start speed and at the step's own. Each
  // is ridden coming in from each lane.
  WriteTestContent(assets, Json::array({Segment("Test Walled", "Test Wall", 0.55f, 0.6f),
                                        Segment("Test Open", "Test Gap", 0.0f, 0.45f)}));
  const GameOutcome text = RunGame("validate --routes --assets " + assets.root().string());
  EXPECT_EQ(text.status, 1) << text.out;
  for (const char* ride :
       {"step 2 (speed 0.55) from the left lane", "step 2 (speed 0.55) from the middle lane",
        "step 2 (speed 0.55) from the right lane", "step 3 (speed 0.60) from the left lane",
        "step 3 (speed 0.60) from the middle lane", "step 3 (speed 0.60) from the right lane"}) {
    EXPECT_NE(text.out.find(std::string("Test Walled (City), ") + ride +
                            ": crash into Tree on tile 1 of 1 (\"Test Wall\")"),
              std::string::npos)
        << ride << "\n"
        << text.out;
  }
  EXPECT_EQ(text.out.find("Test Open"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("2 segments, 12 rides: some cannot be passed"), std::string::npos) << text.out;

  const GameOutcome json = RunGame("validate --routes --json --assets " + assets.root().string());
  EXPECT_EQ(json.status, 1);
  const Json report = Json::parse(json.out);
  EXPECT_EQ(report["segments"], 2);
  EXPECT_EQ(report["rides"], 12);
  ASSERT_EQ(report["failures"].size(), 6u);
  const Json& first = report["failures"][0];
  EXPECT_EQ(first["segment"], "Test Walled (City)");
  EXPECT_EQ(first["step"], 2);
  EXPECT_NEAR(first["speed"].get<double>(), 0.55, 1e-6);
  EXPECT_EQ(first["lane"], "left");
  EXPECT_NE(first["what"].get<std::string>().find("crash into Tree"), std::string::npos);
  EXPECT_TRUE(report["problems"].empty());
}

TEST(RouteCheck, PassesWhenEveryRideGetsThrough) {
  AssetCopy assets("routes-open");
  WriteTestContent(assets, Json::array({Segment("Test Open", "Test Gap", 0.0f, 0.0f)}));
  const GameOutcome r = RunGame("validate --routes --assets " + assets.root().string());
  EXPECT_EQ(r.status, 0) << r.out;
  // Every one of the eight steps and the start speed besides, from three lanes.
  EXPECT_NE(r.out.find("1 segments, 27 rides: all passed"), std::string::npos) << r.out;
}

// Candidates of the level-data generator, one line each over the shipped
// tiles (and the test's), each answered by a line of its own.
TEST(RouteCheck, AnswersEachCandidateLineWithItsOwnReport) {
  AssetCopy assets("routes-candidates");
  WriteTestContent(assets, Json::array({Segment("Test Open", "Test Gap", 0.0f, 0.0f)}));
  auto line = [](const Json& segment, float gap) {
    return Json{{"Segments", {segment}}, {"MinActionGap", gap}}.dump() + "\n";
  };
  // From the right lane the gap needs two lane changes in a row; five
  // seconds between actions leave no time for the second.
  const Json open = Segment("Test Open", "Test Gap", 0.0f, 0.45f);
  Json unknown = open;
  unknown["Tiles"] = {"Test Nothing"};
  const std::filesystem::path file = assets.root() / "candidates.txt";
  std::ofstream(file) << line(open, 0.0f) << line(Segment("Test Walled", "Test Wall", 0.55f, 0.6f), 0.0f)
                      << line(open, 5.0f) << "\n"
                      << "not json\n"
                      << line(unknown, 0.0f);
  const GameOutcome r =
      RunGame("validate --routes --candidates - --assets " + assets.root().string() + " < " + file.string());
  EXPECT_EQ(r.status, 1);
  std::vector<Json> replies;
  std::istringstream out(r.out);
  for (std::string reply; std::getline(out, reply);) replies.push_back(Json::parse(reply));
  ASSERT_EQ(replies.size(), 5u) << r.out;

  EXPECT_EQ(replies[0]["rides"], 6);
  EXPECT_TRUE(replies[0]["failures"].empty()) << replies[0];
  EXPECT_EQ(replies[1]["failures"].size(), 6u);
  ASSERT_FALSE(replies[2]["failures"].empty()) << replies[2];
  for (const Json& f : replies[2]["failures"]) EXPECT_EQ(f["lane"], "right");
  EXPECT_EQ(replies[3]["problems"], Json::array({"a candidate line is not a JSON object"}));
  ASSERT_EQ(replies[4]["problems"].size(), 1u);
  EXPECT_NE(replies[4]["problems"][0].get<std::string>().find("unknown tile \"Test Nothing\""),
            std::string::npos);
}
