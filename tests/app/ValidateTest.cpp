// The validator and the game on broken copies of the shipped content.
#include "AssetCopy.hpp"
#include "fixtures/GameCommand.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Json = nlohmann::json;
const char* const kTiles = "JSON/LevelData/ServerData_tiles";
const char* const kSegments = "JSON/LevelData/ServerData_segments";

// One way to break the content. A row's name serves twice, as the argument to AssetCopy and as the
// gtest parameter name, so it must be unique and hold only letters, digits or underscores.
struct Fault {
  const char* name;
  std::function<void(const AssetCopy&)> breakIt;
  // Matched as a substring, so a row may give just the start of the line: NotJson stops after the
  // file name and leaves the parser's wording open.
  const char* message;  // what the one error line must say
};

// Paths count from zero: /Tiles/2/Type is the third tile. The edits need the shipped arrays to
// reach these indices, because a non-const json [] past the end pads the array with nulls instead
// of failing.
const Fault kFaults[] = {
    {"MissingResource", [](const AssetCopy& a) { std::filesystem::remove(a.File(kTiles)); },
     "ServerData_tiles: Resource \"JSON/LevelData/ServerData_tiles\" not found"},
    {"NotJson", [](const AssetCopy& a) { a.Write(kSegments, "{\"Segments\": [ {"); },
     "ServerData_segments: "},
    {"MissingEnumName",
     [](const AssetCopy& a) { a.Edit(kTiles, [](Json& j) { j["Tiles"][2].erase("Type"); }); },
     "ServerData_tiles: /Tiles/2/Type"},
    {"UnknownEnumName",
     [](const AssetCopy& a) { a.Edit(kTiles, [](Json& j) { j["Tiles"][3]["Type"] = "Runn"; }); },
     "ServerData_tiles: /Tiles/3/Type"},
    {"MalformedVector",
     [](const AssetCopy& a) {
       a.Edit(kTiles, [](Json& j) { j["Tiles"][1]["CoinLocations"][0] = "0,zero,-16"; });
     },
     "ServerData_tiles: /Tiles/1/CoinLocations/0"},
    {"MalformedNumber",
     [](const AssetCopy& a) {
       a.Edit(kSegments, [](Json& j) { j["Segments"][0]["MinSpawnDistance"] = "fast"; });
     },
     "ServerData_segments: /Segments/0/MinSpawnDistance"},
    {"DuplicateTileName",
     [](const AssetCopy& a) {
       // Tile 4 takes tile 1's name, and the error is expected at the later of the two.
       a.Edit(kTiles, [](Json& j) { j["Tiles"][4]["Name"] = j["Tiles"][1]["Name"]; });
     },
     "ServerData_tiles: /Tiles/4/Name"},
    {"UnknownTileInSegment",
     [](const AssetCopy& a) {
       // The tiles file stays intact here; the fault belongs to the segment that names the tile.
       a.Edit(kSegments, [](Json& j) { j["Segments"][0]["Tiles"][1] = "No Such Tile"; });
     },
     "ServerData_segments: /Segments/0/Tiles/1"},
};

class BrokenLevelData : public testing::TestWithParam<Fault> {};

}  // namespace

TEST(Validate, ShippedContentHasNoProblems) {
  const GameOutcome r = RunGame("validate --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const Json report = Json::parse(r.out);
  EXPECT_TRUE(report["problems"].empty()) << report["problems"].dump(1);
  EXPECT_GE(report["tiles"].get<int>(), 40);
  EXPECT_GE(report["segments"].get<int>(), 30);
  for (const char* loc :
       {"City", "Park", "City2", "Park2", "FromCity", "FromPark", "FromCity2", "FromPark2", "Tutorial"}) {
    // Stops before the lookups below, since [] on a const json must not be given a missing key.
    ASSERT_TRUE(report["segments_per_location"].contains(loc)) << loc;
    EXPECT_EQ(report["segments_per_location"][loc].size(), 8u);
    // Only the first of the eight counts must be above zero; the others may be empty.
    EXPECT_GT(report["segments_per_location"][loc][0].get<int>(), 0) << loc;
  }
}

TEST_P(BrokenLevelData, StopsTheValidatorAndTheGameWithFileAndPath) {
  const Fault& fault = GetParam();
  AssetCopy assets(fault.name);
  fault.breakIt(assets);
  const std::string where = " --assets " + assets.root().string();

  const GameOutcome validate = RunGame("validate" + where, GameStderr::Merge);
  EXPECT_EQ(validate.status, 1);
  EXPECT_NE(validate.out.find(fault.message), std::string::npos) << validate.out;

  // The data folder sits inside the copy, so each fault's run has its own.
  const GameOutcome game = RunGame(
      "--headless --seconds 1 --data-dir " + (assets.root() / "data").string() + where, GameStderr::Merge);
  EXPECT_EQ(game.status, 2);
  EXPECT_NE(game.out.find(fault.message), std::string::npos) << game.out;
  // One error line says it all.
  std::size_t errors = 0;
  for (std::size_t at = game.out.find("[error]"); at != std::string::npos;
       at = game.out.find("[error]", at + 1)) {
    ++errors;
  }
  // Fails on follow-on errors too, even when the expected message is among them.
  EXPECT_EQ(errors, 1u) << game.out;
}

INSTANTIATE_TEST_SUITE_P(EachKind, BrokenLevelData, testing::ValuesIn(kFaults),
                         [](const auto& p) { return std::string(p.param.name); });
