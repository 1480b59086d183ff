// The autopilot's decisions on hand-made track views: which swipe it makes
// for what lies ahead, and when. The rider is stepped by the same motion the
// autopilot predicts with, without its safety margins, standing in for the
// game; the swipe acts one frame after the decision, as a real one does.
#include "bot/Autopilot.hpp"
#include "core/GameConstants.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = TrackFeature::Kind;
using Action = Autopilot::Action;

struct Swiped {
  Action action;
  float z;  // the rider's depth when the decision was made
};

struct Ride {
  std::vector<Swiped> swipes;
  RiderState end;
  // Whether the bike stayed off the ground all the way from z0 to z1.
  bool airborneOver(float z0, float z1) const {
    for (const auto& [z, grounded] : track)
      if (z >= z0 && z <= z1 && grounded) return false;
    return true;
  }
  std::vector<std::pair<float, bool>> track;  // depth, on the ground
};

RiderState StartRider(int lane, float speed = 12.0f) {
  RiderState r;
  r.m_tilt = r.m_TargetTilt = TrackView::LaneX(lane);
  r.speed = speed;
  r.runSpeed = speed / GameConstants::CellSpacing;
  return r;
}

// Rides until `toZ` (or the end of the ride), deciding every frame.
Ride RideThrough(TrackView& view, RiderState rider, float toZ, AutopilotInput input = {}) {
  view.Finish();
  const RiderSim world(view, RiderSim::Margins{0.0f, 0.0f, 0.0f});
  Autopilot pilot;
  Ride ride;
  Action pending = Action::None;
  int gestureFrames = 0;
  for (int frame = 0; frame < 60 * 30 && !rider.dead && rider.z < toZ; ++frame) {
    input.rider = rider;
    // A swipe's gesture takes four frames; the next decision waits for it.
    Action a = Action::None;
    if (gestureFrames > 0) {
      --gestureFrames;
    } else {
      a = pilot.Decide(view, input);
    }
    if (a != Action::None) {
      ride.swipes.push_back({a, rider.z});
      gestureFrames = 3;
    }
    world.Step(rider);
    if (pending == Action::Jump) world.Jump(rider);
    if (pending == Action::Left) world.Lane(rider, -1);
    if (pending == Action::Right) world.Lane(rider, 1);
    pending = a;
    ride.track.emplace_back(rider.z, rider.grounded());
  }
  ride.end = rider;
  return ride;
}

void Trees(TrackView& view, std::initializer_list<int> lanes, float z) {
  for (int lane : lanes) view.Add(TrackView::InLane(Kind::Solid, lane, z, 0.5f, 3.0f));
}

// A duck sign: the slide-start bar, the beam over the lane and the zone
// before it where jumps are refused.
void DuckSign(TrackView& view, int lane, float z) {
  view.Add(TrackView::InLane(Kind::SlideStart, lane, z - 1.2f, 0.1f, 0.2f));
  TrackFeature beam = TrackView::InLane(Kind::Beam, lane, z, 0.2f, 1.3f);
  beam.y0 = 0.6f;
  view.Add(beam);
  view.AddNoJump({{TrackView::LaneX(lane), 0.0f, z - 2.4f}, 2.0f});
}

}  // namespace

// What the autopilot does about one thing ahead in its lane, with the other
// lanes as the case says, at the start speed and at full speed.
TEST(AutopilotDecisions, OneObstacleAheadInTheRidersLane) {
  struct Case {
    const char* name;
    Kind kind;
    float depth, height;
    bool sidesBlocked;  // trees in both other lanes beside it
    Action expected;
  };
  const Case cases[] = {
      {"barricade", Kind::Solid, 0.25f, 0.7f, true, Action::Jump},
      {"bench", Kind::Solid, 0.6f, 0.7f, true, Action::Jump},
      {"wire", Kind::Wire, 0.12f, 0.5f, true, Action::Jump},
      {"pond", Kind::Water, 3.0f, 0.02f, true, Action::Jump},
      {"post box", Kind::Solid, 0.6f, 1.5f, false, Action::Left},
      {"tree", Kind::Solid, 0.5f, 3.0f, false, Action::Left},
  };
  constexpr float kAt = 40.0f;
  for (float speed : {12.0f, 24.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(speed));
      TrackView view;
      view.Add(TrackView::InLane(c.kind, 1, kAt, c.depth, c.height));
      if (c.sidesBlocked) Trees(view, {0, 2}, kAt);
      const Ride ride = RideThrough(view, StartRider(1, speed), kAt + 20.0f);
      EXPECT_FALSE(ride.end.dead);
      ASSERT_FALSE(ride.swipes.empty());
      EXPECT_EQ(ride.swipes.front().action, c.expected);
      const float ahead = kAt - c.depth / 2 - ride.swipes.front().z;
      if (c.expected == Action::Jump) {
        // Well inside the take-offs that clear it: not at the last moment,
        // and not so early that the bike comes down on it.
        EXPECT_GT(ahead, 0.15f * speed);
        EXPECT_LT(ahead, 0.45f * speed + c.depth);
        EXPECT_TRUE(ride.airborneOver(kAt - c.depth / 2, kAt + c.depth / 2));
        EXPECT_EQ(ride.swipes.size(), 1u);
      } else {
        // The dodge is made as soon as the obstacle is in sight, not when it
        // is due: the lane change (a quarter second) ends long before.
        EXPECT_GT(ahead, 0.75f * speed);
        EXPECT_EQ(ride.end.lane(), 0);
      }
    }
  }
}

TEST(AutopilotDecisions, DodgesTowardsTheOnlyOpenLane) {
  TrackView view;
  Trees(view, {0, 1}, 30.0f);
  const Ride ride = RideThrough(view, StartRider(1), 50.0f);
  EXPECT_FALSE(ride.end.dead);
  ASSERT_EQ(ride.swipes.size(), 1u);
  EXPECT_EQ(ride.swipes[0].action, Action::Right);
  EXPECT_EQ(ride.end.lane(), 2);
}

TEST(AutopilotDecisions, TwoLaneChangesThroughAWeave) {
  // Left lane open first, then only the right lane: left, then right twice.
  TrackView view;
  Trees(view, {1, 2}, 25.0f);
  Trees(view, {0, 1}, 45.0f);
  const Ride ride = RideThrough(view, StartRider(1), 60.0f);
  EXPECT_FALSE(ride.end.dead);
  ASSERT_GE(ride.swipes.size(), 3u);
  EXPECT_EQ(ride.swipes[0].action, Action::Left);
  EXPECT_EQ(ride.swipes[1].action, Action::Right);
  EXPECT_EQ(ride.swipes[2].action, Action::Right);
  EXPECT_EQ(ride.end.lane(), 2);
}

TEST(AutopilotDecisions, RidesThroughWhatTheTrackDoesForItWithoutSwiping) {
  // A duck sign (slide under it; a jump would meet the beam), a log (ride
  // through on the ground) and a spring (it bounces the bike by itself),
  // each with the other lanes closed.
  struct Case {
    const char* name;
    void (*lay)(TrackView&);
  };
  const Case cases[] = {
      {"duck sign", [](TrackView& v) { DuckSign(v, 1, 30.0f); }},
      {"log", [](TrackView& v) { v.Add(TrackView::InLane(Kind::Pipe, 1, 30.0f, 6.0f, 1.15f)); }},
      {"spring", [](TrackView& v) { v.Add(TrackView::InLane(Kind::Spring, 1, 30.0f, 1.0f, 0.15f)); }},
      {"up ramp and platform",
       [](TrackView& v) {
         v.Add(TrackView::SlopeInLane(1, 20.0f, 28.0f, 0.0f, 1.2f, true));
         TrackFeature deck = TrackView::InLane(Kind::Deck, 1, 33.0f, 10.0f, 1.2f);
         v.Add(deck);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackView view;
    c.lay(view);
    Trees(view, {0, 2}, 30.0f);
    const Ride ride = RideThrough(view, StartRider(1), 50.0f);
    EXPECT_FALSE(ride.end.dead);
    EXPECT_TRUE(ride.swipes.empty()) << ToString(ride.swipes.front().action) << " at "
                                     << ride.swipes.front().z;
  }
}

TEST(AutopilotDecisions, LandsClearOfWhatComesAfterASpring) {
  // The bounce would come down on a pond in its own lane: it moves over in the air.
  TrackView view;
  view.Add(TrackView::InLane(Kind::Spring, 1, 20.0f, 1.0f, 0.15f));
  view.Add(TrackView::InLane(Kind::Water, 1, 34.0f, 12.0f, 0.02f));
  const Ride ride = RideThrough(view, StartRider(1), 50.0f);
  EXPECT_FALSE(ride.end.dead);
  ASSERT_FALSE(ride.swipes.empty());
  EXPECT_NE(ride.swipes.front().action, Action::Jump);
  EXPECT_NE(ride.end.lane(), 1);
}

TEST(AutopilotDecisions, WithNoWayThroughItStillAnswers) {
  TrackView view;
  Trees(view, {0, 1, 2}, 10.0f);
  view.Finish();
  Autopilot pilot;
  AutopilotInput input;
  input.rider = StartRider(1);
  pilot.Decide(view, input);
  EXPECT_FALSE(pilot.lastReport().safe);
}

TEST(AutopilotDecisions, GoesForWaterAndCoinsAndAwayFromFire) {
  // With nothing in the way: into the lane whose pickups are worth more,
  // never for less than a few coins' worth, and never into a dodge.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pickups;  // lane, value (at z 20)
    int treeLane;                              // -1: none (a tree at z 22)
    int expectedLane;
  };
  const Case cases[] = {
      {"water on the left", {{0, TrackView::kWaterValue}}, -1, 0},
      {"coins on the right", {{2, 1}, {2, 1}, {2, 1}, {2, 1}}, -1, 2},
      {"two coins are not worth it", {{2, 1}, {2, 1}}, -1, 1},
      {"fire in its own lane", {{1, TrackView::kFireValue}}, -1, 0},
      {"water behind a tree", {{0, TrackView::kWaterValue}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackView view;
    float z = 20.0f;
    for (const auto& [lane, value] : c.pickups) {
      view.AddPickup({{TrackView::LaneX(lane), 0.3f, z}, value});
      z += 0.5f;
    }
    if (c.treeLane >= 0) Trees(view, {c.treeLane}, 22.0f);
    const Ride ride = RideThrough(view, StartRider(1), 24.0f);
    EXPECT_FALSE(ride.end.dead);
    EXPECT_EQ(ride.end.lane(), c.expectedLane);
  }
}

TEST(AutopilotTutorial, EntersAStretchThatAllowsNothingInALaneItCanKeep) {
  // A free tile, then three tiles that let nothing through, the last with a
  // barricade in the left lane: the rider must not be there when the free
  // tile ends, although the barricade is far beyond two seconds.
  TrackView view;
  SwipeSpan free = TrackView::TutorialSwipes("Tutorial FreeMove fill", 0.0f);
  free.z0 = -20.0f;
  free.z1 = 20.0f;
  view.AddSwipeSpan(free);
  for (int i = 0; i < 3; ++i) {
    SwipeSpan none = TrackView::TutorialSwipes("", 0.0f);
    none.z0 = 20.0f + 40.0f * static_cast<float>(i);
    none.z1 = none.z0 + 40.0f;
    view.AddSwipeSpan(none);
  }
  view.Add(TrackView::InLane(Kind::Solid, 0, 140.0f, 0.25f, 0.7f));
  const Ride ride = RideThrough(view, StartRider(0), 150.0f);
  EXPECT_FALSE(ride.end.dead);
  ASSERT_FALSE(ride.swipes.empty());
  EXPECT_EQ(ride.swipes.front().action, Action::Right);
  EXPECT_LT(ride.swipes.back().z, 20.0f);
}

TEST(AutopilotTutorial, TilesLetThroughWhatTheirNamesTeach) {
  struct Case {
    const char* name;
    bool left, right, jump;
    bool jumpEarly;  // before the jump tile's start point too
  };
  const Case cases[] = {
      {"Tutorial Slow Swipe Left", true, false, false, false},
      {"Tutorial Slow Swipe Left 2", true, false, false, false},
      {"Tutorial Slow Swipe Right", false, true, false, false},
      {"Tutorial Slow Jumping", false, false, true, false},
      {"Tutorial FreeMove fill 3", true, true, true, true},
      {"Tut FreeMove", true, true, true, true},
      {"Tutorial Introduction", false, false, false, false},
      {"", false, false, false, false},  // a finished step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackView view;
    SwipeSpan span = TrackView::TutorialSwipes(c.name, 14.0f);
    span.z0 = 0.0f;
    span.z1 = 40.0f;
    view.AddSwipeSpan(span);
    bool left = false, right = false, jump = false;
    EXPECT_TRUE(view.Allows(20.0f, &left, &right, &jump));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(jump, c.jump);
    // A jump tile lets the jump through only past its start point.
    view.Allows(10.0f, &left, &right, &jump);
    EXPECT_EQ(jump, c.jumpEarly);
    // Outside every tutorial tile everything goes.
    EXPECT_FALSE(view.Allows(50.0f, &left, &right, &jump));
    EXPECT_TRUE(left && right && jump);
  }
}

// Tutorial prompts: the gesture the tile teaches, once the tile lets it
// through, as soon as it is safe or when the rider waits for it.
TEST(AutopilotTutorial, FollowsThePrompts) {
  struct Case {
    const char* name;
    TutorialPrompt prompt;
    bool permitted;
    float speed;
    float barricadeAhead;  // in the rider's lane; 0: none
    Action expected;
  };
  const Case cases[] = {
      {"swipe left", TutorialPrompt::SwipeLeft, true, 12.0f, 0.0f, Action::Left},
      {"swipe left 2", TutorialPrompt::SwipeLeft2, true, 6.0f, 0.0f, Action::Left},
      {"swipe right", TutorialPrompt::SwipeRight, true, 12.0f, 0.0f, Action::Right},
      {"swipe right refused by the tile yet", TutorialPrompt::SwipeRight, false, 12.0f, 0.0f, Action::None},
      {"jump over the barricade", TutorialPrompt::Jumping, true, 3.0f, 5.0f, Action::Jump},
      {"jump not yet allowed", TutorialPrompt::Jumping, false, 3.0f, 5.0f, Action::None},
      {"jump too late to clear it: wait", TutorialPrompt::Jumping2, true, 12.0f, 0.6f, Action::None},
      {"halted at the barricade: jump", TutorialPrompt::Jumping, true, 0.0f, 0.6f, Action::Jump},
      {"introduction asks nothing", TutorialPrompt::Introduction, true, 12.0f, 0.0f, Action::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackView view;
    if (c.barricadeAhead > 0.0f) {
      view.Add(TrackView::InLane(Kind::Solid, 1, c.barricadeAhead, 0.25f, 0.7f));
    }
    view.Finish();
    Autopilot pilot;
    AutopilotInput input;
    input.rider = StartRider(1, c.speed);
    input.prompt = c.prompt;
    input.canLeft = input.canRight = input.canJump = false;
    if (c.permitted) {
      input.canLeft = c.prompt == TutorialPrompt::SwipeLeft || c.prompt == TutorialPrompt::SwipeLeft2;
      input.canRight = c.prompt == TutorialPrompt::SwipeRight;
      input.canJump = c.prompt == TutorialPrompt::Jumping || c.prompt == TutorialPrompt::Jumping2 ||
                      c.prompt == TutorialPrompt::Introduction;
    }
    EXPECT_EQ(pilot.Decide(view, input), c.expected);
  }
}

TEST(AutopilotTutorial, WhereTheTileAllowsNothingItRidesOn) {
  // A barricade ahead on a tile that lets no gesture through: no swipe is
  // wasted on it (the tile halts the rider before it).
  TrackView view;
  view.Add(TrackView::InLane(Kind::Solid, 1, 3.0f, 0.25f, 0.7f));
  view.Finish();
  Autopilot pilot;
  AutopilotInput input;
  input.rider = StartRider(1);
  input.canLeft = input.canRight = input.canJump = false;
  EXPECT_EQ(pilot.Decide(view, input), Action::None);
}
