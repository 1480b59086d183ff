#pragma once
#include "bot/RiderSim.hpp"
#include "bot/TrackView.hpp"
#include "player/Swipe.hpp"
#include "track/TutorialTiles.hpp"

#include <array>
#include <cstdint>

// What the autopilot is told each frame: the rider as the player sees it,
// the swipes the tutorial lets through and the tutorial's prompt.
struct AutopilotInput {
  RiderState rider;
  bool canLeft = true;
  bool canRight = true;
  bool canJump = true;
  // The prompt of the tile the rider is on (None outside the tutorial).
  TutorialPrompt prompt = TutorialPrompt::None;
  // Speed along the track once a tutorial step is done and the slow-down ends.
  float resumeSpeed = 12.0f;
  // Seconds since the last swipe it made.
  float sinceAction = 1.0e9f;
};

// Decides the swipes of a good player from what lies ahead. Each frame it
// searches the next couple of seconds of riding (a rider model stepped on
// the track view, one choice every few frames: ride on, jump, left, right)
// for a line that stays alive, waiting as long as that is safe. A lane change
// that will be needed is made as soon as it is safe; a jump is timed to be
// well inside the span of take-offs that clear the obstacle. Tutorial
// prompts are followed as soon as the tile allows the gesture and it is safe
// (or the rider has halted and waits for it).
//
// Decisions come from the view and the input alone, so they can be tested
// without a game.
class Autopilot {
 public:
  enum class Action : std::uint8_t { None, Jump, Left, Right };

  struct Settings {
    float horizon = 2.0f;    // seconds of riding searched ahead
    int decisionFrames = 6;  // movement steps between two choices in the search
    // A swipe acts on the frame after the touch goes down.
    int latencyFrames = 1;
    // A jump is made this long before the last moment it could be made.
    float jumpLead = 0.25f;
    // A needed lane change is made up to this long before the last moment
    // (earlier than a jump: a dodge has no span that is too early).
    float laneLead = 0.6f;
    // All the searches of one decision give up after this many choices
    // between them, and it takes what it found: a bound on a frame's cost.
    int nodeBudget = 1500;
    // With nothing due, it moves over for pickups worth at least pickupGain
    // more than its own lane's within the next pickupWindow seconds.
    float pickupWindow = 1.5f;
    int pickupGain = 3;
    RiderSim::Margins margins;
    // At least this many seconds between two actions, made or planned (0: no
    // such rule): a slower player's reaction time.
    float minActionGap = 0.0f;
  };

  Autopilot() = default;
  explicit Autopilot(Settings settings) : settings_(settings) {}

  Action Decide(const TrackView& view, const AutopilotInput& input);
  static Swipe::SwipeDirection ToSwipe(Action action);

  // What the last decision rested on.
  struct Report {
    bool safe = false;              // a surviving line was found
    Action planned = Action::None;  // the first action of that line
    int plannedLevel = -1;          // choices from now until it (-1: none needed)
    int nodes = 0;                  // choices searched
  };
  const Report& lastReport() const { return report_; }
  const Settings& settings() const { return settings_; }

 private:
  static constexpr int kMaxLevels = 200;

  struct Search {
    const RiderSim* sim = nullptr;
    bool canLeft = true, canRight = true, canJump = true;
    // Past the first choice, what each tutorial tile lets through (the
    // view's swipe spans) instead of the flags above.
    bool bySpans = false;
    int latencyFrames = 1;
    // Choices that must pass after an action before the next one.
    int gapLevels = 0;
    // Where a swipe decided in state s acts: a frame of latency, and one
    // more for safety.
    float Landing(const RiderState& s) const {
      return s.z + s.speed * RiderSim::kStep * static_cast<float>(latencyFrames + 1);
    }
    int levels = 0;
    int nodes = 0;
    int deepest = 0;
    std::array<Action, kMaxLevels> path{};
  };

  // Applies an action to a state the way a swipe would (after the latency);
  // false when the controller would refuse it.
  bool Apply(const RiderSim& sim, RiderState& s, Action a) const;
  // Rides `frames` steps; false when the ride ends on the way.
  static bool Ride(const RiderSim& sim, RiderState& s, int frames);
  // `wait`: choices still to pass before the next action may be taken.
  bool Survives(Search& search, const RiderState& s, int level, int wait = 0);
  // Does taking `a` now leave a surviving line?
  bool SurvivesAfter(Search& search, const RiderState& s, Action a, int* deepest);
  // One decision's inputs, and what the tile lets through where the swipe
  // will land.
  struct Choice {
    const TrackView& view;
    const AutopilotInput& input;
    const RiderSim& sim;
    Search& search;
    float stepTime;
    // Choices still to pass before the gap since the last swipe is over.
    int waiting;
    bool spanLeft, spanRight, spanJump;
    // The rider may take `a` now.
    bool Allowed(Action a) const;
  };
  // Seconds ahead to search from the rider.
  float Horizon(const TrackView& view, const RiderState& rider, bool bySpans) const;
  Action FollowPrompt(Choice& choice, Action prompted);
  Action LongestLiving(Choice& choice);
  Action ForPickups(Choice& choice);
  // Acts on the surviving line found: now, or later if the action can wait.
  Action ActOnPlan(Choice& choice);
  bool Seen(std::uint64_t key);
  void Remember(std::uint64_t key);
  static std::uint64_t Key(const RiderState& s, int level);
  void ResetMemo();

  Settings settings_;
  Report report_;
  int pickupTurn_ = 0;

  // Lines already found to die, for this decision: an open-addressed set
  // stamped with the decision's number, so clearing it is free.
  static constexpr std::size_t kMemoSize = 1u << 13;
  std::array<std::uint64_t, kMemoSize> memoKeys_{};
  std::array<std::uint32_t, kMemoSize> memoStamp_{};
  std::uint32_t stamp_ = 0;
};

const char* ToString(Autopilot::Action action);
