// The command line under bad numbers and paths: every refusal is one line
// and status 2, before anything plays.
#include "app/game/Options.hpp"
#include "fixtures/GameCommand.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one parse gave: an exit code if the program should stop, or none if the arguments were
// accepted. The options are worth reading only in the second case.
struct Parsed {
  std::optional<int> exitCode;
  std::string err;
  Options options;
};

// Runs the real parser on a made-up command line. The arguments are taken by value because argv
// needs writable characters that stay in place during the call.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "pedalosaur");
  std::vector<char*> argv;
  // Collected after the program name is inserted, since an insertion can move the strings and
  // leave earlier pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  // Capturing must end with the matching Get call below, which also returns the text; a second
  // capture cannot start before that.
  testing::internal::CaptureStderr();
  p.exitCode = ParseOptions(static_cast<int>(argv.size()), argv.data(), &p.options);
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

// Refused with status 2 and one line on standard error that names the option.
void ExpectRefused(const std::vector<std::string>& args, const std::string& option) {
  const Parsed p = Parse(args);
  // Returns from this helper when the arguments were accepted, so the empty code is not
  // dereferenced on the next line.
  ASSERT_TRUE(p.exitCode.has_value()) << "accepted";
  EXPECT_EQ(*p.exitCode, 2);
  // Counting newlines checks both that there is a message and that it is a single, finished line.
  EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
  EXPECT_NE(p.err.find(option), std::string::npos) << p.err;
}

TEST(CommandLine, EveryNumericOptionRefusesWhatIsNoNumberOrOutOfRange) {
  // What each option makes of a value: some of these are fine for the seed.
  const std::vector<std::string> values = {
      "nan", "NaN", "inf", "-inf", "infinity", "-0", "0", "1e300", "99999999999999999999",
      "",    "ten", "5 ",  "0x10"};
  // Zero is a real seed, but "-0" is not in this list: the seed must refuse a sign even there.
  const std::vector<std::string> seedTakes = {"0"};
  // An inset may be zero, and a negative zero counts as zero, so both spellings are skipped for
  // the safe area.
  const std::vector<std::string> edgeTakes = {"0", "-0"};
  for (const std::string option :
       {"--frames", "--seconds", "--dt", "--seed", "--window", "--safe-area", "--daily"}) {
    for (const std::string& v : values) {
      if (option == "--seed" && std::find(seedTakes.begin(), seedTakes.end(), v) != seedTakes.end()) continue;
      if (option == "--safe-area" && std::find(edgeTakes.begin(), edgeTakes.end(), v) != edgeTakes.end())
        continue;
      SCOPED_TRACE(option + " '" + v + "'");
      if (option == "--window") {
        // The bad value is tried in each half beside a good one, as in "nanx960" and "540xnan", so
        // a parser that checks only one side is caught.
        ExpectRefused({option, v + "x960"}, option);
        ExpectRefused({option, "540x" + v}, option);
      } else if (option == "--safe-area") {
        // The first and last of the four insets are tried, which covers both ends of the list.
        ExpectRefused({option, v + ",0,34,0"}, option);
        ExpectRefused({option, "47,0,34," + v}, option);
      } else {
        ExpectRefused({option, v}, option);
      }
    }
  }
  // Past the stated maxima, and below the smallest step.
  const std::vector<std::vector<std::string>> pastTheEnd = {{"--frames", "1000000001"},
                                                            {"--frames", "1000000000000"},
                                                            {"--frames", "9223372036854775807"},
                                                            {"--frames", "-3"},
                                                            {"--frames", "1.5"},
                                                            {"--seconds", "1000000.001"},
                                                            {"--seconds", "1e12"},
                                                            {"--seconds", "-1"},
                                                            {"--dt", "1.0001"},
                                                            {"--dt", "0.00009"},
                                                            {"--seed", "18446744073709551616"},
                                                            {"--seed", "-1"},
                                                            {"--window", "8193x960"},
                                                            {"--window", "540x960x2"},
                                                            {"--window", "540"},
                                                            {"--safe-area", "4097,0,34,0"},
                                                            {"--safe-area", "-1,0,34,0"},
                                                            {"--safe-area", "47,0,34"},
                                                            {"--safe-area", "47,0,34,0,1"},
                                                            {"--daily", "2027-02-29"},
                                                            {"--daily", "2027-1-2"},
                                                            {"--daily", "1969-12-31"},
                                                            {"--daily", "2027-01-02T00:00"},
                                                            {"--daily", "02-01-2027"}};
  // Many of these sit just past a limit: 1000000001 frames, 8193 pixels, an inset of 4097, and a
  // seed of 2 to the power 64. Others have the wrong number of parts. Among the dates, 2027 is no
  // leap year, so it has no 29 February, and 1969-12-31 is the day before 1970 begins.
  for (const auto& args : pastTheEnd) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    ExpectRefused(args, args[0]);
  }
}

// The accepting side of the limits above: each largest value must pass where the next one up is
// refused. The seed is 2 to the power 64 minus 1, the most an unsigned 64-bit number can hold.
TEST(CommandLine, NumbersUpToTheMaximaAreTaken) {
  Parsed p = Parse({"--frames", "1000000000", "--seconds", "1000000", "--dt", "0.0001", "--seed",
                    "18446744073709551615", "--window", "8192x1", "--safe-area", "4096,0,34.5,0"});
  ASSERT_FALSE(p.exitCode) << p.err;
  // Four different positions with one fraction show that the order is kept and that insets need
  // not be whole.
  EXPECT_EQ(p.options.safeArea, (engine::EdgeInsets{4096.0f, 0.0f, 34.5f, 0.0f}));
  EXPECT_EQ(p.options.frames, 1'000'000'000L);
  EXPECT_EQ(p.options.seconds, 1e6);
  // The option is a float, and 0.0001 has no exact binary form, so the comparison allows for the
  // last digits.
  EXPECT_FLOAT_EQ(p.options.dt, 0.0001f);
  EXPECT_EQ(p.options.seed, 18446744073709551615ULL);
  EXPECT_TRUE(p.options.seedGiven);
  EXPECT_EQ(p.options.windowWidth, 8192);
  EXPECT_EQ(p.options.windowHeight, 1);

  // The counterpart of the refused 2027-02-29: 2028 is divisible by 4, so the day exists.
  p = Parse({"--daily", "2028-02-29"});
  ASSERT_FALSE(p.exitCode) << p.err;
  EXPECT_EQ(p.options.daily, (engine::CivilDate{2028, 2, 29}));

  // The other ends of the ranges: a single frame, a small fraction of a second and a window one
  // pixel wide, while the step of 1 is its largest allowed value.
  p = Parse({"--frames", "1", "--seconds", "1e-3", "--dt", "1", "--seed", "0", "--window", "1x8192"});
  ASSERT_FALSE(p.exitCode) << p.err;
  EXPECT_EQ(p.options.frames, 1L);
  EXPECT_EQ(p.options.seconds, 1e-3);
  EXPECT_EQ(p.options.dt, 1.0f);
  EXPECT_EQ(p.options.seed, 0u);
  // The value 0 alone could not be told from a seed never given, so the flag has to say it.
  EXPECT_TRUE(p.options.seedGiven);
  EXPECT_EQ(p.options.windowHeight, 8192);

  // With no arguments, the optional settings stay empty rather than holding a default, and the
  // step is one sixtieth of a second.
  p = Parse({});
  ASSERT_FALSE(p.exitCode) << p.err;
  EXPECT_FALSE(p.options.frames);
  EXPECT_FALSE(p.options.seconds);
  EXPECT_FALSE(p.options.seedGiven);
  EXPECT_FALSE(p.options.daily);
  EXPECT_FLOAT_EQ(p.options.dt, 1.0f / 60.0f);
}

TEST(CommandLine, UnknownOptionsAndMissingValuesAreOneLineToo) {
  ExpectRefused({"--no-such-flag"}, "--no-such-flag");
  ExpectRefused({"--frames"}, "--frames");
  // Here the option is known and has a value, but not one of the words it accepts.
  ExpectRefused({"--ads", "sometimes"}, "--ads");
  // Candidates are ridden only by the route check.
  ExpectRefused({"validate", "--candidates", "-"}, "--candidates");
  // With the route check present, the empty value is what gets refused.
  ExpectRefused({"validate", "--routes", "--candidates", ""}, "--candidates");
}

class CommandLinePaths : public GameFolderTest {};

TEST_F(CommandLinePaths, PathsOfTheWrongKindAreRefused) {
  const fs::path file = dir_ / "plain.txt";
  std::ofstream(file) << "not a folder\n";
  // An existing folder where a file is wanted, and on the next line the reverse.
  ExpectRefused({"--input", dir_.string()}, "--input");
  ExpectRefused({"--data-dir", file.string()}, "--data-dir");
  // A folder that could never be made, under a file.
  ExpectRefused({"--data-dir", (file / "saves").string()}, "--data-dir");
  // Given but empty: not quietly the default.
  ExpectRefused({"--input", ""}, "--input");
  ExpectRefused({"--data-dir", ""}, "--data-dir");

  // A folder yet to be made is fine, and so is a script that is missing:
  // loading it says what is wrong.
  const Parsed p = Parse({"--data-dir", (dir_ / "new" / "saves").string(), "--input", file.string()});
  EXPECT_FALSE(p.exitCode) << p.err;
}

// Repeats the refusals through the real program, to show that the parser's answer becomes the exit
// status and that nothing is played or saved first.
TEST_F(CommandLinePaths, TheGameStopsBeforePlayingWithStatusTwoAndOneLine) {
  const fs::path file = dir_ / "plain.txt";
  std::ofstream(file) << "not a folder\n";
  const std::string data = " --headless --data-dir " + (dir_ / "saves").string();
  // The leading options vary while the rest of the command is sound. In "--dt nan --frames 3000" a
  // good frame count must not make up for the bad step, and 2027-13-01 has a month 13.
  for (const std::string args :
       {"--seconds nan", "--seconds 1e300", "--seconds 1e12", "--dt nan --frames 3000",
        "--frames 99999999999999999999", "--frames 9223372036854775807", "--frames 1000000000000",
        "--daily 2027-13-01"}) {
    SCOPED_TRACE(args);
    const GameOutcome r = RunGame(args + data + " --summary -", GameStderr::Apart);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");  // no summary: nothing ran
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Checked after all the refused runs: a folder made by just one of them would still be here.
  EXPECT_FALSE(fs::exists(dir_ / "saves"));
  // The same for paths of the wrong kind: a folder given as the script, then a file given as the
  // data folder.
  for (const std::string& args :
       {"--headless --input " + dir_.string() + " --data-dir " + (dir_ / "saves").string(),
        "--headless --data-dir " + file.string()}) {
    SCOPED_TRACE(args);
    const GameOutcome r = RunGame(args + " --summary -", GameStderr::Apart);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
