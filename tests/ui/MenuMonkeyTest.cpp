// The menu monkey over seeded sequences. ctest runs a sample; the full count
// is the same test with PEDALOSAUR_MENU_MONKEY set to the number of
// sequences (scripts/menu-monkey.sh), and it prints its figures.
#include "MenuMonkey.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kSample = 60;
// Where the sample begins (the full count begins at 1): from here it takes a
// player short of coins to the not-enough-coins cover, and a revive to a video
// advert, which few sequences reach since the options screen takes its share
// of the presses.
constexpr long kSampleFirstSeed = 266;

long SequencesToRun() {
  const char* given = std::getenv("PEDALOSAUR_MENU_MONKEY");
  const long n = given ? std::strtol(given, nullptr, 10) : 0;
  return n > 0 ? n : kSample;
}

TEST(MenuMonkeyTest, SeededSequencesLeaveTheMenusSound) {
  const long sequences = SequencesToRun();
  // One sequence alone, to look into a violation.
  const char* only = std::getenv("PEDALOSAUR_MENU_MONKEY_SEED");
  const bool sample = std::getenv("PEDALOSAUR_MENU_MONKEY") == nullptr;
  const long first = only ? std::strtol(only, nullptr, 10) : sample ? kSampleFirstSeed : 1;
  const long last = only ? first : first + sequences - 1;
  MenuMonkey::Figures all;
  for (long seed = first; seed <= last; ++seed) {
    all.Add(MenuMonkey::Run(static_cast<std::uint64_t>(seed)));
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << "seed " << seed;
  }
  std::printf(
      "menu monkey: %ld sequences, %ld actions, %ld presses, %ld keys, %ld focus changes, "
      "%ld quits, %ld runs started at the end, %zu of 10 screens and covers reached, %zu violations\n",
      all.sequences, all.actions, all.presses, all.keys, all.focusChanges, all.quits, all.runsStarted,
      all.screensOnTop.size(), all.violations.size());
  for (std::size_t i = 0; i < all.violations.size() && i < 10; ++i) ADD_FAILURE() << all.violations[i];
  EXPECT_EQ(all.sequences, last - first + 1);
  EXPECT_EQ(all.runsStarted + all.quits, all.sequences);
  // The sample reaches every screen, and what lies over them; fewer
  // sequences (a quick look by hand) may not.
  const std::set<std::string> everything{
      "MainMenu",           "HUD",      "PauseMenu", "GameOverPopUp", "RevivePopUp", "MenuDinosaursSelect",
      "MenuNotEnoughCoins", "AlertBox", "advert",    "OptionsMenu"};
  if (all.sequences >= kSample) {
    EXPECT_EQ(all.screensOnTop, everything);
  }
  EXPECT_GT(all.presses, all.sequences * 5);
}

}  // namespace
