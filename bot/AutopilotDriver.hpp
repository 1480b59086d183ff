#pragma once
#include "bot/Autopilot.hpp"
#include "bot/TrackView.hpp"
#include "engine/base/Pcg32.hpp"
#include "engine/input/InputScript.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class FrameLoop;
}

// Plays the game with the autopilot. In the frame loop's input step it looks
// at the live track and the rider, lets the autopilot decide, and makes the
// swipe as a finger would: a scripted swipe gesture fed into the engine's
// input state, which the input manager recognises like any other. It never
// touches the rider itself.
class AutopilotDriver {
 public:
  AutopilotDriver();
  explicit AutopilotDriver(Autopilot::Settings settings);
  AutopilotDriver(const AutopilotDriver&) = delete;
  AutopilotDriver& operator=(const AutopilotDriver&) = delete;

  // Runs after whatever the platform (or a script) pumps in the input step.
  // Detach before the loop's scene goes.
  void Attach(engine::FrameLoop& loop);
  void Detach();

  // Lifts a finger that is mid-swipe and forgets the view: for a new run.
  void Reset();

  // Makes a swipe as the autopilot's own would be made, when no gesture is
  // under way (false otherwise): for a harness that puts the rider in a lane.
  bool Swipe(Autopilot::Action action);

  // One input step: decide and feed the gesture under way. Does nothing
  // while no run is being ridden.
  void Pump();

  // Playing the whole game, a person's attention goes now and then: once the
  // tutorial is done, after a spell of riding drawn from [minSeconds,
  // maxSeconds] (seeded), it stops steering until that ride ends. Until its
  // attention has gone once, a ride first covers `firstDistance`: a game
  // opens with a long ride. Off by default: the route check wants every ride
  // ridden well.
  struct Lapses {
    float minSeconds = 0.0f;
    float maxSeconds = 0.0f;
    float firstDistance = 0.0f;
  };
  void SetLapses(Lapses lapses);
  // Seeds its lapses' draws; the same seed gives the same spells.
  void SetSeed(std::uint64_t seed) { random_.Seed(seed); }

  struct Stats {
    long decisions = 0;
    std::array<long, 4> swipes{};  // by Autopilot::Action
    long unsafe = 0;               // decisions that found no surviving line
    long lapses = 0;               // rides it stopped steering
  };
  const Stats& stats() const { return stats_; }
  const Autopilot& autopilot() const { return pilot_; }
  const TrackView& view() const { return view_; }

  // The rider and what it may do, as the game has it now; false when there
  // is no rider to steer this frame.
  bool ReadRider(AutopilotInput* input) const;

 private:
  void RefreshView(const AutopilotInput& input);
  void StartSwipe(Autopilot::Action action);
  // Whether its attention has gone for this ride; counts the riding since
  // the last step.
  bool Lapsed(double now);

  Autopilot pilot_;
  TrackView view_;
  Stats stats_;
  // One player per direction, made once and rewound for each swipe, so a
  // swipe allocates nothing.
  std::array<std::unique_ptr<engine::InputScriptPlayer>, 4> swipePlayers_;
  // The gesture under way: one of the players above, or null.
  engine::InputScriptPlayer* gesture_ = nullptr;
  engine::FrameLoop* loop_ = nullptr;
  // What the view was captured from: the cells at both ends of the chain.
  int firstCell_ = -1, lastCell_ = -1;
  float viewTo_ = 0.0f;
  // The tutorial's gating when the view was captured, and the prompt then:
  // a finished step clears its tile's name, which the view must see.
  bool gated_ = false;
  TutorialPrompt prompt_ = TutorialPrompt::None;
  // Attention: the ride it belongs to (rides closed before it), the riding
  // counted in it and the spell drawn for it.
  std::optional<Lapses> lapses_;
  std::size_t lapseRide_ = static_cast<std::size_t>(-1);
  double lastPump_ = 0.0;
  double lastAction_ = -1.0e9;
  double ridden_ = 0.0;
  double spell_ = 0.0;
  // Its own draws: a run it played replays without it, so it must not draw
  // from the game's generator.
  engine::Pcg32 random_;
};
