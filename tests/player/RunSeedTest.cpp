// A run plays from its seed alone: the menus' time and the runs before it
// change nothing of it.
#include "core/RunSeed.hpp"
#include "player/PlayerFixture.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

struct RunPlayed {
  int distance = 0;
  float score = 0.0f;
  int coins = 0;
  engine::Vector3 rider;
  std::vector<std::string> cells;  // tile name and position of every live cell

  bool operator==(const RunPlayed&) const = default;
};

void PrintTo(const RunPlayed& run, std::ostream* out) {
  *out << "distance " << run.distance << ", score " << run.score << ", coins " << run.coins << ", rider "
       << run.rider.x << "," << run.rider.y << "," << run.rider.z << ", cells:";
  for (const std::string& cell : run.cells) *out << " [" << cell << "]";
}

class RunSeedTest : public PlayerFixture {
 protected:
  static constexpr std::uint64_t kRunSeed = 0x5eed'1234'abcdULL;

  // Twelve seconds of riding with a few swipes at fixed frames.
  RunPlayed Ride() {
    for (int frame = 0; frame < 720; ++frame) {
      if (frame == 200) Swipe(Swipe::SwipeDirection::Left);
      if (frame == 380) Swipe(Swipe::SwipeDirection::Up);
      if (frame == 520) Swipe(Swipe::SwipeDirection::Right);
      Frames();
    }
    RunPlayed run{TempData::DistanceThisRun,
                  TempData::ScoreThisRun,
                  TempData::CoinsCollectedOnRun,
                  TempData::PlayerPosition,
                  {}};
    for (const auto& cell : gm->m_cells) {
      const engine::Vector3& p = cell->CellPosition;
      run.cells.push_back((cell->TileDefinition ? cell->TileDefinition->Name : std::string("-")) + " " +
                          std::to_string(p.x) + "," + std::to_string(p.z));
    }
    return run;
  }

  void BackToMenu(int menuFrames) {
    // As the pause menu's quit does.
    player->KillPlayer(/*forceDeath=*/true, /*hitObject=*/nullptr, /*instantKill=*/false);
    NMenuManager& menus = *NMenuManager::Instance();
    menus.EndGame();
    menus.ClearToMainMenu();
    Frames(menuFrames);
  }
};

TEST_F(RunSeedTest, TheSameRunSeedPlaysTheSameWhateverCameBefore) {
  Boot();
  ASSERT_FALSE(HasFatalFailure());
  NMenuManager& menus = *NMenuManager::Instance();
  Frames(20);
  RunSeed::ForceNext(kRunSeed);
  menus.PlayGame();
  EXPECT_EQ(RunSeed::Current(), kRunSeed);
  const RunPlayed first = Ride();
  ASSERT_GT(first.distance, 0);

  // A run of another seed, then a long stay in the menu.
  BackToMenu(30);
  menus.PlayGame();
  EXPECT_NE(RunSeed::Current(), kRunSeed);
  const RunPlayed other = Ride();
  EXPECT_NE(other.cells, first.cells);
  BackToMenu(400);

  RunSeed::ForceNext(kRunSeed);
  menus.PlayGame();
  EXPECT_EQ(Ride(), first) << "from the main menu";
}

TEST(RunSeedSession, TheSessionSeedGivesTheSameRunSeedsAndAForcedOneIsTakenOnce) {
  RunSeed::StartSession(9);
  const std::uint64_t peeked = RunSeed::PeekNext();
  const std::uint64_t a = RunSeed::TakeForRunStart();
  const std::uint64_t b = RunSeed::TakeForRunStart();
  EXPECT_EQ(peeked, a);
  EXPECT_NE(a, b);
  RunSeed::ForceNext(42);
  EXPECT_EQ(RunSeed::PeekNext(), 42u);
  EXPECT_EQ(RunSeed::TakeForRunStart(), 42u);
  EXPECT_EQ(RunSeed::Current(), 42u);
  // The forced seed took no draw from the session.
  RunSeed::StartSession(9);
  RunSeed::TakeForRunStart();
  RunSeed::TakeForRunStart();
  const std::uint64_t third = RunSeed::TakeForRunStart();
  RunSeed::StartSession(9);
  EXPECT_EQ(RunSeed::TakeForRunStart(), a);
  EXPECT_EQ(RunSeed::TakeForRunStart(), b);
  RunSeed::ForceNext(42);
  RunSeed::TakeForRunStart();
  EXPECT_EQ(RunSeed::TakeForRunStart(), third);
}

}  // namespace
