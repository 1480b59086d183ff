// The autopilot's prediction against the real ride: the same obstacles, the
// same swipes on the same frames, and the rider's height and lean must agree
// frame by frame, and the ride must end on the same frame in both.
#include "bot/AutopilotDriver.hpp"
#include "bot/RiderSim.hpp"
#include "player/PlayerFixture.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace {

using Dir = Swipe::SwipeDirection;
using Type = TrkObstacleType;

struct Placed {
  Type type;
  engine::Vector3 local;  // from the cell's origin
};

struct MotionCase {
  const char* name;
  std::vector<Placed> obstacles;
  Dir swipe = Dir::None;
  int swipeFrame = -1;
  RunEndReason end = RunEndReason::None;
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class MotionAgreementTest : public PlayerFixture, public testing::WithParamInterface<MotionCase> {};

TEST_P(MotionAgreementTest, ThePredictionRidesAsTheGameRides) {
  const MotionCase& c = GetParam();
  StartRun();
  ASSERT_FALSE(HasFatalFailure());
  ClearTrack(false);
  stCell& cell = *gm->m_cells.at(2);
  // Lanes are read as world x below.
  ASSERT_FLOAT_EQ(cell.CellPosition.x, 0.0f);
  for (const Placed& p : c.obstacles) AddObstacle(cell, p.type, p.local);
  PlaceRider(cell, 0.05f);
  Frames(2);

  AutopilotDriver driver;
  AutopilotInput now;
  ASSERT_TRUE(driver.ReadRider(&now));
  RiderState sim = now.rider;
  TrackView view;
  view.Capture(gm->m_cells, sim.z - 5.0f, sim.z + 60.0f);
  view.Finish();
  const RiderSim model(view, RiderSim::Margins{0.0f, 0.0f, 0.0f});

  auto gameEnded = [&] { return player->rideEnd().reason != RunEndReason::None; };
  int frame = 0;
  // Within the cell: a cell change drops the timer's overshoot, which is no motion.
  for (; frame < 400 && TempData::PlayerCurrentCell == &cell; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame << " at z " << sim.z);
    if (frame == c.swipeFrame) {
      Swipe(c.swipe);
      if (c.swipe == Dir::Up) model.Jump(sim);
      if (c.swipe == Dir::Left) model.Lane(sim, -1);
      if (c.swipe == Dir::Right) model.Lane(sim, 1);
    }
    Frames(1);
    model.Step(sim);
    ASSERT_EQ(gameEnded(), sim.dead) << ToString(player->rideEnd().reason);
    if (sim.dead) break;
    ASSERT_NEAR(Height(), sim.m_PlayerJumpHeight, 1e-3f);
    ASSERT_NEAR(Lean(), sim.m_tilt, 1e-3f);
    // The game's speed creeps up; the prediction takes it as it is.
    ASSERT_TRUE(driver.ReadRider(&now));
    sim.speed = now.rider.speed;
    sim.runSpeed = now.rider.runSpeed;
  }
  // Ridden to the cell's end or to the ride's.
  EXPECT_TRUE(sim.dead || TempData::PlayerCurrentCell != &cell);
  EXPECT_EQ(player->rideEnd().reason, c.end);
}

const MotionCase kCases[] = {
    {"FlatJump", {}, Dir::Up, 10},
    {"LaneChange", {}, Dir::Left, 5},
    {"Kicker", {{Type::RAMP_BLUE_SMALL, {0.0f, 0.0f, -5.0f}}}},
    {"LongKicker", {{Type::RAMP_PINK_LONG, {0.0f, 0.0f, -5.0f}}}},
    {"UpPlatformDown",
     {{Type::RAMP_BLUE_SMALL_UP, {0.0f, 0.0f, -10.0f}},
      {Type::RAMP_BLUE_LONG_PLATFORM, {0.0f, 0.0f, -3.0f}},
      {Type::RAMP_BLUE_SMALL_DOWN, {0.0f, 0.0f, 4.0f}}}},
    {"Spring", {{Type::RAMP, {0.0f, 0.0f, -5.0f}}}},
    {"Pond", {{Type::POND, {0.0f, 0.0f, -5.0f}}}, Dir::None, -1, RunEndReason::Drown},
    {"JumpThePond", {{Type::POND, {0.0f, 0.0f, -5.0f}}}, Dir::Up, 55},
    {"DuckSign", {{Type::SIGN_DUCK, {0.0f, 0.0f, -5.0f}}}},
    // A hollow log: ridden through on the ground, a crash from the air.
    {"Log", {{Type::WOODEN_LOG, {0.0f, 0.0f, -5.0f}}}},
    {"IntoTheLogInTheAir", {{Type::WOODEN_LOG, {0.0f, 0.0f, -5.0f}}}, Dir::Up, 40, RunEndReason::Crash},
    {"OntoTheLog", {{Type::WOODEN_LOG, {0.0f, 0.0f, -5.0f}}}, Dir::Up, 26},
    // Off the side of a kicker halfway up it.
    {"OffTheKickersSide", {{Type::RAMP_BLUE_SMALL, {0.0f, 0.0f, -5.0f}}}, Dir::Left, 62},
    {"OffTheLongKickersSide", {{Type::RAMP_PINK_LONG, {0.0f, 0.0f, -5.0f}}}, Dir::Right, 60},
};

INSTANTIATE_TEST_SUITE_P(Rides, MotionAgreementTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MotionCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
