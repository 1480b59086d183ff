// Faults a player met on the ride: silent jumps, a run or a revive starting
// too fast, a revived rider standing still, a tutorial that teaches only once,
// a saved dinosaur that cannot ride, and coin sums at the top of the range.
#include "player/RideEndFixture.hpp"

#include "engine/base/Log.hpp"
#include "player/IJumpSound.hpp"

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>

namespace {

using Dir = Swipe::SwipeDirection;
using engine::Vector3;

class JumpCounter final : public IJumpSound {
 public:
  void PlayJump() override { ++count; }
  int count = 0;
};

class RiderFaultsTest : public RideEndFixture {
 protected:
  const std::string& TileName() const {
    static const std::string none;
    const stCell* cell = TempData::PlayerCurrentCell;
    return cell && cell->TileDefinition ? cell->TileDefinition->Name : none;
  }
};

// ---------------------------------------------------------------------------
// Every way a jump starts is heard once.

class JumpSoundTable;

struct JumpCase {
  const char* label;
  // Starts the jump: a swipe, or what the rider meets ahead.
  void (*start)(JumpSoundTable&);
  friend void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.label; }
};

class JumpSoundTable : public RiderFaultsTest, public testing::WithParamInterface<JumpCase> {
 public:
  // What the cases reach of the fixture.
  void SwipeUp() { Swipe(Dir::Up); }
  void FallFrom(float height) {
    Lift(height);
    // Long enough for the ground ray to see the drop.
    Frames(5);
    ASSERT_LT(Velocity(), 0.0f);
  }
  void Ahead(const Vector3& offset, const Vector3& size, int layer, const char* tag) {
    AddBox(player->PlayerTransform->position() + offset, size, layer, tag);
  }
};

TEST_P(JumpSoundTable, EveryJumpIsHeardExactlyOnce) {
  StartRiding(0.1f);
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack();
  Frames(1);
  JumpCounter sound;
  player->SetJumpSound(&sound);

  GetParam().start(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(FramesUntil([&] { return Velocity() > 0.0f; }, 60)) << "no jump started";
  EXPECT_EQ(sound.count, 1);
  // Up and down again onto plain track: nothing more is heard.
  ASSERT_TRUE(FramesUntil([&] { return Velocity() <= 0.0f && player->IsOnGround(); }, 180));
  Frames(10);
  EXPECT_EQ(sound.count, 1);
  EXPECT_FALSE(Down());
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, JumpSoundTable,
    testing::Values(JumpCase{"Swipe", [](JumpSoundTable& rider) { rider.SwipeUp(); }},
                    // Asked for while falling, carried out on landing.
                    JumpCase{"Buffered",
                             [](JumpSoundTable& rider) {
                               rider.FallFrom(0.5f);
                               rider.SwipeUp();
                             }},
                    JumpCase{"SpringUnderfoot",
                             [](JumpSoundTable& rider) {
                               rider.Ahead(Vector3(0.0f, 0.05f, 2.0f), Vector3(1.5f, 0.1f, 1.5f),
                                           GamePlayer::SPRING_LAYER, "Spring");
                             }},
                    JumpCase{"SpringHeadOn",
                             [](JumpSoundTable& rider) {
                               rider.Ahead(Vector3(0.0f, 0.5f, 0.6f), Vector3(1.4f, 1.0f, 0.3f),
                                           GamePlayer::SPRING_LAYER, "Spring");
                             }}),
    [](const testing::TestParamInfo<JumpCase>& p) { return std::string(p.param.label); });

// ---------------------------------------------------------------------------
// Speed and movement after a run ends or a revive lands.

TEST_F(RiderFaultsTest, EveryRunAndEveryReviveStartsAtTheBaseSpeed) {
  struct Case {
    const char* label;
    bool revive;
  };
  StartRiding(0.2f);
  ASSERT_FALSE(HasFatalFailure());
  for (const Case c : {Case{"revive", true}, Case{"next run", false}}) {
    SCOPED_TRACE(c.label);
    ClearTrack();
    // A boost drives the multiplier up; the ride then ends with it high.
    TempData::BoostTimeRemaining = 100.0f;
    Seconds(3.0f);
    ASSERT_GT(player->boostMult(), 1.8f);
    TempData::BoostTimeRemaining = 0.0f;
    CrashAndWait();
    if (c.revive) {
      ASSERT_EQ(menus.prompts, 1);
      Revive();
    } else {
      player->SendToDeathMenu();
      ASSERT_EQ(menus.gameOvers, 1);
      gm->RunAgain();
      ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
    }
    ASSERT_EQ(player->currentPlayerState(), PlayerState::Running);
    Frames(1);
    EXPECT_NEAR(player->boostMult(), 1.0f, 1e-3f);
    const float base = std::clamp(
        GameConstants::MinSpeed + player->timeRunning * (GameConstants::MaxSpeed - GameConstants::MinSpeed) /
                                      GameConstants::TimeTillMaxSpeed,
        GameConstants::MinSpeed, GameConstants::MaxSpeed);
    EXPECT_NEAR(TempData::PlayerRunSpeed, base, 1e-3f);
  }
}

// Where in its cell the rider fell: all short of where a run's own start holds the model.
class ReviveEarlyTable : public RiderFaultsTest, public testing::WithParamInterface<float> {};

TEST_P(ReviveEarlyTable, ARevivedRiderMovesFromTheFirstFrame) {
  StartRiding(GetParam());
  ASSERT_FALSE(HasFatalFailure());
  CrashAndWait();
  ASSERT_EQ(menus.prompts, 1);
  Revive();
  ASSERT_EQ(player->currentPlayerState(), PlayerState::Running);
  float z = player->PlayerTransform->position().z;
  for (int frame = 0; frame < 10; ++frame) {
    Frames(1);
    const float now = player->PlayerTransform->position().z;
    EXPECT_GT(now, z + 0.1f) << "frame " << frame;
    // The model is where the timer says, not held at the start depth.
    EXPECT_NEAR(now, CellDepth(TempData::PlayerTimer), 0.05f) << "frame " << frame;
    z = now;
  }
}

INSTANTIATE_TEST_SUITE_P(FellAt, ReviveEarlyTable, testing::Values(0.02f, 0.2f, 0.3f));

// ---------------------------------------------------------------------------
// The tutorial, attempt after attempt.

TEST_F(RiderFaultsTest, UntilTheTutorialIsDoneEachAttemptTeachesEveryStep) {
  StartRun(/*tutorialDone=*/false);
  ASSERT_FALSE(HasFatalFailure());
  player->SetMenuHooks(&menus);
  const char* const lesson = "Tutorial Slow Swipe Left";
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    // The rider halts at the step and waits for its swipe.
    ASSERT_TRUE(FramesUntil([&] { return TileName() == lesson && player->tutorialMult < 1e-3f; }, 60 * 20));
    Swipe(Dir::Left);
    EXPECT_EQ(TileName(), "");
    Frames(5);
    EXPECT_FLOAT_EQ(player->tutorialMult, 1.0f);
    // A crash, the revive declined: the next run starts the tutorial again.
    CrashAndWait();
    if (menus.gameOvers < attempt) player->SendToDeathMenu();
    ASSERT_EQ(menus.gameOvers, attempt);
    ASSERT_FALSE(SaveData::CompletedTutorial());
    gm->RunAgain();
    ASSERT_TRUE(FramesUntil([] { return !TempData::InCutscene; }, 120));
  }
}

// ---------------------------------------------------------------------------
// The saved dinosaur rides, and the roster agrees.

struct SavedDinosaurCase {
  const char* label;
  int saved;
  bool firstStoredLocked;
  friend void PrintTo(const SavedDinosaurCase& c, std::ostream* os) { *os << c.label; }
};

class SavedDinosaurTable : public RiderFaultsTest, public testing::WithParamInterface<SavedDinosaurCase> {};

TEST_P(SavedDinosaurTable, ADinosaurThatCannotRideIsReplacedByTheFirstWithOneWarning) {
  const SavedDinosaurCase& c = GetParam();
  store.SetInt("CurrentCharacter", c.saved);
  if (c.firstStoredLocked) SaveData::SetVelociraptorUnlocked(false);
  SaveData::Attach(&store);  // as the next process reads it
  engine::CapturingLogSink log;
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(player->m_PlayerObject, nullptr);
  EXPECT_EQ(player->m_PlayerObject->name(), "Velociraptor");
  EXPECT_EQ(TempData::CharacterUsedOnRun, 0);
  // The roster shows it owned, so nothing offers to sell it back.
  EXPECT_TRUE(SaveData::IsCharacterUnlocked(TempData::CharacterUsedOnRun));
  int warnings = 0;
  for (const auto& line : log.lines) {
    if (line.level == engine::LogLevel::Warning && line.text.find("saved character") != std::string::npos)
      ++warnings;
  }
  EXPECT_EQ(warnings, c.saved == 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Saved, SavedDinosaurTable,
                         testing::Values(SavedDinosaurCase{"AboveTheRoster", 99, false},
                                         SavedDinosaurCase{"BelowTheRoster", -1, false},
                                         SavedDinosaurCase{"LockedTRex", 7, false},
                                         SavedDinosaurCase{"FirstStoredLocked", 0, true}),
                         [](const testing::TestParamInfo<SavedDinosaurCase>& p) {
                           return std::string(p.param.label);
                         });

// ---------------------------------------------------------------------------
// Coin sums at the top of the range.

TEST_F(RiderFaultsTest, CoinSumsHoldAtTheLargestValue) {
  struct Case {
    const char* label;
    int before;  // balance, total coins and total distance before the run
    int coins;   // collected in the run
    int after;
  };
  const Case cases[] = {
      {"the reported balance", 2147483600, 100, INT_MAX},
      {"exactly to the top", INT_MAX - 100, 100, INT_MAX},
      {"already at the top", INT_MAX, 1, INT_MAX},
      {"far below", 1000, 100, 1100},
  };
  StartRiding(0.5f);
  ASSERT_FALSE(HasFatalFailure());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SaveData::SetCoins(c.before);
    SaveData::SetTotalCoins(c.before);
    SaveData::SetTotalDistance(c.before);
    TempData::CoinsCollectedOnRun = c.coins;
    TempData::DistanceThisRun = c.coins;
    player->SavePlayerData();
    EXPECT_EQ(SaveData::Coins(), c.after);
    EXPECT_EQ(SaveData::TotalCoins(), c.after);
    EXPECT_EQ(SaveData::TotalDistance(), c.after);
  }

  // What a run collects holds at the top too, doubled and multiplied.
  TempData::HasDoubleCoinsUpgrade = true;
  TempData::CoinMultiplier = 3;
  TempData::CoinsCollectedOnRun = INT_MAX - 10;
  TempData::AddCoinsToRun(1, false);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, INT_MAX - 4);
  TempData::AddCoinsToRun(1, false);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, INT_MAX);
  TempData::CoinsCollectedOnRun = 0;
  TempData::AddCoinsToRun(INT_MAX / 2, false);
  EXPECT_EQ(TempData::CoinsCollectedOnRun, INT_MAX);
}

}  // namespace
