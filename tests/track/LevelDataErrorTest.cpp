/*
 * Feeds broken level data to the parsers and checks the LevelDataError that comes back. A table of
 * faults drives one parameterised test, which hands text straight to ParseTiles or ParseSegments
 * without a scene. A second test goes through Load and the resource lookup, and the last checks
 * how Quote keeps bad text short and on one line. A message gives the file, then the path if there
 * is one, then the detail.
 */
#include "track/LevelDataError.hpp"

#include "LevelDataFixture.hpp"
#include "engine/base/Log.hpp"
#include "track/LevelDataReader.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Each fault aborts the load with one line naming the file and where in it.
struct Fault {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool segments;  // the text is a segment file (with one tile "A"), else a tile file
  std::string text;
  // JSON pointer to the faulty value, with indices from 0. It is empty when the text as a whole is
  // at fault, as with invalid JSON or a root that is no object.
  const char* path;
  // A fragment to be found in the message, not the whole of it.
  const char* detail;
};

// GoogleTest finds this overload by argument type and prints the name; otherwise it would dump the
// struct's bytes.
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

// Entries are spliced in as raw JSON, so Tiles("7") gives {"Tiles":[7]}.
std::string Tiles(const std::string& entries) { return R"({"Tiles":[)" + entries + "]}"; }
// A comma follows the valid tile list, so `fields` must not be empty or the text stops being JSON.
std::string Segments(const std::string& fields) { return R"({"Segments":[{"Tiles":["A"],)" + fields + "}]}"; }
// The three numbers a segment must have. Faults in other fields include them so that a missing
// number does not become the reported error.
const char* const kTimes = R"("MinSpawnDistance":0,"MaxSpawnDistance":0,"TimeUntilNextAllowed":0)";

// Nested(2) gives "[[]]".
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

// Two neighbouring cases fail at different stages. 1e999 does not fit a double, so the JSON parser
// rejects the text and there is no path; 1e300 fits a double but not a float, so it is refused on
// conversion, with the path of the chance. In DeepNesting the 20000 levels are not themselves the
// fault: the text parses, and the complaint is that a tile is an array.
const std::vector<Fault>& Faults() {
  // Built on the first call and kept until the program ends. The path and detail pointers refer to
  // string literals, so copies of a Fault stay valid.
  static const std::vector<Fault> faults = {
      {"NotJson", false, R"({"Tiles":[)", "", "not valid JSON"},
      {"NotAnObject", false, "[1,2]", "", "expected a JSON object"},
      {"NoTiles", false, "{}", "/Tiles", "missing array"},
      {"TileNotObject", false, Tiles("7"), "/Tiles/0", "expected an object, found a number"},
      {"MissingName", false, Tiles(R"({"Type":"Run"})"), "/Tiles/0/Name", "missing tile name"},
      {"MissingType", false, Tiles(R"({"Name":"A"})"), "/Tiles/0/Type", "missing tile type"},
      {"UnknownType", false, Tiles(R"({"Name":"A","Type":"run"})"), "/Tiles/0/Type",
       R"(unknown tile type "run")"},
      {"UnknownObstacle", false,
       Tiles(R"({"Name":"A","Type":"Run"},{"Name":"B","Type":"Run","Obstacles":[{"type":"TRE"}]})"),
       "/Tiles/1/Obstacles/0/type", R"(unknown obstacle type "TRE")"},
      {"MissingObstacleType", false, Tiles(R"({"Name":"A","Type":"Run","Obstacles":[{}]})"),
       "/Tiles/0/Obstacles/0/type", "missing obstacle type"},
      {"UnknownAnimation", false,
       Tiles(R"({"Name":"A","Type":"Run","Obstacles":[{"type":"TREE","animation":"hit_large"}]})"),
       "/Tiles/0/Obstacles/0/animation", R"(unknown animation "hit_large")"},
      {"MissingJumpType", false, Tiles(R"({"Name":"A","Type":"Run","CoinCurveData":[{"MinCoins":3}]})"),
       "/Tiles/0/CoinCurveData/0/JumpType", "missing jump type"},
      {"UnknownPowerup", false, Tiles(R"({"Name":"A","Type":"Run","Powerups":[{"type":"Ice"}]})"),
       "/Tiles/0/Powerups/0/type", R"(unknown powerup type "Ice")"},
      {"ShortVector", false, Tiles(R"({"Name":"A","Type":"Run","CoinLocations":["0,1"]})"),
       "/Tiles/0/CoinLocations/0", R"(malformed vector "0,1")"},
      {"CommaDecimal", false,
       Tiles(R"({"Name":"A","Type":"Run","Powerups":[{"type":"Fire","chance":"1,5"}]})"),
       "/Tiles/0/Powerups/0/chance", R"(malformed number "1,5")"},
      {"HugeNumber", false, Tiles(R"({"Name":"A","Type":"Run","Powerups":[{"type":"Fire","chance":1e999}]})"),
       "", "not valid JSON"},
      {"OutOfFloatRange", false,
       Tiles(R"({"Name":"A","Type":"Run","Powerups":[{"type":"Fire","chance":1e300}]})"),
       "/Tiles/0/Powerups/0/chance", "malformed number"},
      {"FractionalCount", false,
       Tiles(R"({"Name":"A","Type":"Run","CoinCurveData":[{"JumpType":"RAMP","MaxCoins":9.5}]})"),
       "/Tiles/0/CoinCurveData/0/MaxCoins", R"(malformed integer "9.5")"},
      {"NotABoolean", false,
       Tiles(R"({"Name":"A","Type":"Run","CoinCurveData":[{"JumpType":"RAMP","FromCenter":"yes"}]})"),
       "/Tiles/0/CoinCurveData/0/FromCenter", R"(malformed boolean "yes")"},
      {"ArrayAsText", false, Tiles(R"({"Name":"A","Type":"Run","CoinCurveData":[{"JumpType":[]}]})"),
       "/Tiles/0/CoinCurveData/0/JumpType", "expected text, found an array"},
      {"TextAsArray", false, Tiles(R"({"Name":"A","Type":"Run","Obstacles":"TREE"})"), "/Tiles/0/Obstacles",
       "expected an array, found text"},
      {"DeepNesting", false, Tiles(Nested(20000)), "/Tiles/0", "expected an object, found an array"},
      {"DuplicateTile", false, Tiles(R"({"Name":"A","Type":"Run"},{"Name":"A","Type":"CrossRoad"})"),
       "/Tiles/1/Name", R"(duplicate tile name "A")"},
      {"UnknownTile", true, R"({"Segments":[{"Tiles":["A","B"],)" + std::string(kTimes) + "}]}",
       "/Segments/0/Tiles/1", R"(unknown tile "B")"},
      {"NoSegments", true, R"({"Segment":[]})", "/Segments", "missing array"},
      {"NoTilesInSegment", true, R"({"Segments":[{"Tiles":[],)" + std::string(kTimes) + "}]}",
       "/Segments/0/Tiles", "segment has no tiles"},
      {"MissingSpeed", true, Segments(R"("MaxSpawnDistance":0,"TimeUntilNextAllowed":0)"),
       "/Segments/0/MinSpawnDistance", "missing number"},
      {"MalformedSpeed", true,
       Segments(R"("MinSpawnDistance":"fast","MaxSpawnDistance":0,"TimeUntilNextAllowed":0)"),
       "/Segments/0/MinSpawnDistance", R"(malformed number "fast")"},
      {"UnknownLocation", true, Segments(std::string(kTimes) + R"(,"location":"park")"),
       "/Segments/0/location", R"(unknown spawn location "park")"},
      {"MalformedEditorDev", true, Segments(std::string(kTimes) + R"(,"EditorDev":"maybe")"),
       "/Segments/0/EditorDev", R"(malformed boolean "maybe")"},
  };
  return faults;
}

class LevelDataErrorTest : public testing::TestWithParam<Fault> {};

TEST_P(LevelDataErrorTest, OneLineWithFileAndPath) {
  const Fault& fault = GetParam();
  // Not looked up anywhere: the parsers take the text itself and use this name only to label the
  // error.
  const std::string label = std::string(fault.segments ? "Bad_segments" : "Bad_tiles");
  try {
    if (fault.segments) {
      // Segments resolve their tile names against this dictionary, which knows only "A". Should
      // this good text fail to parse, the error would carry the label Good_tiles and miss the
      // check on file().
      const KitTileLoader::TileDictionary tiles =
          KitTileLoader::ParseTiles(R"({"Tiles":[{"Name":"A","Type":"Run"}]})", "Good_tiles");
      (void)KitSegmentLoader::ParseSegments(fault.text, label, tiles);
    } else {
      (void)KitTileLoader::ParseTiles(fault.text, label);
    }
    FAIL() << "no error for " << fault.name;
  } catch (const LevelDataError& e) {
    const std::string line = e.what();
    EXPECT_EQ(e.file(), label);
    EXPECT_EQ(e.path(), fault.path);
    EXPECT_NE(line.find(fault.detail), std::string::npos) << line;
    // With path "/Tiles" the line must begin "Bad_tiles: /Tiles: ". With an empty path it is just
    // "Bad_tiles: ", without a second colon.
    const std::string where = fault.path[0] ? label + ": " + fault.path + ": " : label + ": ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(line.rfind(where, 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

// The generator gives names such as Faults/LevelDataErrorTest.OneLineWithFileAndPath/NotJson in
// place of a bare index.
INSTANTIATE_TEST_SUITE_P(Faults, LevelDataErrorTest, testing::ValuesIn(Faults()),
                         [](const testing::TestParamInfo<Fault>& param) { return param.param.name; });

using LevelDataResourceErrorTest = LevelDataFixture;

TEST_F(LevelDataResourceErrorTest, MissingOrBrokenResourceNamesTheFile) {
  // The error is the one line: whoever catches it logs it, nothing else does.
  engine::CapturingLogSink log;
  const struct {
    const char* file;
    // The first detail shows that Load looks under JSON/LevelData/, while the line still begins
    // with the short name that was passed in.
    const char* detail;
  } cases[] = {{"Missing_tiles", R"(Resource "JSON/LevelData/Missing_tiles" not found)"},
               {"NotJson", "not valid JSON"}};
  for (const auto& c : cases) {
    try {
      KitTileLoader::Load(c.file);
      // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const LevelDataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.file) + ": ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(KitSegmentLoader::Load("Missing_segments"), LevelDataError);
  // A segment load that fails leaves no partly filled lists behind.
  EXPECT_TRUE(TrkSegmentManager::Segments.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(LevelDataErrorQuoteTest, LongOrControlTextStaysShortOnOneLine) {
  // 501 characters go in and fewer than 80 may come out, quotation marks included.
  const std::string quoted = LevelDataReader::Quote(std::string(500, 'x') + "\n");
  EXPECT_LT(quoted.size(), 80u);
  // The newline turns into the four visible characters \x0a, which is what keeps an error on one
  // line.
  EXPECT_EQ(LevelDataReader::Quote("a\nb"), "\"a\\x0ab\"");
}

}  // namespace
