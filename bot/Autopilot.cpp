#include "bot/Autopilot.hpp"

#include "core/GameConstants.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Below this the tutorial has halted the rider: it waits for the gesture.
constexpr float kHalted = 0.5f;

Autopilot::Action PromptAction(TutorialPrompt prompt) {
  switch (prompt) {
    case TutorialPrompt::SwipeLeft:
    case TutorialPrompt::SwipeLeft2:
      return Autopilot::Action::Left;
    case TutorialPrompt::SwipeRight:
      return Autopilot::Action::Right;
    case TutorialPrompt::Jumping:
    case TutorialPrompt::Jumping2:
      return Autopilot::Action::Jump;
    default:
      return Autopilot::Action::None;
  }
}
}  // namespace

const char* ToString(Autopilot::Action action) {
  switch (action) {
    case Autopilot::Action::None:
      return "none";
    case Autopilot::Action::Jump:
      return "jump";
    case Autopilot::Action::Left:
      return "left";
    case Autopilot::Action::Right:
      return "right";
  }
  return "?";
}

Swipe::SwipeDirection Autopilot::ToSwipe(Action action) {
  switch (action) {
    case Action::Jump:
      return Swipe::SwipeDirection::Up;
    case Action::Left:
      return Swipe::SwipeDirection::Left;
    case Action::Right:
      return Swipe::SwipeDirection::Right;
    case Action::None:
      break;
  }
  return Swipe::SwipeDirection::None;
}

std::uint64_t Autopilot::Key(const RiderState& s, int level) {
  auto q = [](float v, float step, float lo, std::uint64_t bits) {
    const long i = std::lround((v - lo) / step);
    return static_cast<std::uint64_t>(std::clamp<long>(i, 0, (1l << bits) - 1));
  };
  std::uint64_t k = static_cast<std::uint64_t>(level);
  k = (k << 2) | static_cast<std::uint64_t>(s.lane());
  k = (k << 5) | q(s.m_tilt, 0.25f, -2.0f, 5);
  k = (k << 7) | q(s.m_PlayerJumpHeight, 0.1f, -1.0f, 7);
  k = (k << 8) | q(s.m_PlayerJumpVelocity, 0.5f, -40.0f, 8);
  k = (k << 1) | (s.grounded() ? 1u : 0u);
  k = (k << 1) | (s.m_PlayerSlide > 0.0f ? 1u : 0u);
  k = (k << 1) | (s.inPipe ? 1u : 0u);
  k = (k << 1) | (s.onSlide ? 1u : 0u);
  k = (k << 1) | (s.springCooldown > 0.0f ? 1u : 0u);
  return k + 1;  // never 0, so an unused slot cannot match
}

void Autopilot::ResetMemo() {
  if (++stamp_ == 0) {
    memoStamp_.fill(0);
    stamp_ = 1;
  }
}

bool Autopilot::Seen(std::uint64_t key) {
  std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 51) & (kMemoSize - 1);
  for (std::size_t n = 0; n < 16; ++n, i = (i + 1) & (kMemoSize - 1)) {
    if (memoStamp_[i] != stamp_) return false;
    if (memoKeys_[i] == key) return true;
  }
  return false;
}

void Autopilot::Remember(std::uint64_t key) {
  std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 51) & (kMemoSize - 1);
  for (std::size_t n = 0; n < 16; ++n, i = (i + 1) & (kMemoSize - 1)) {
    if (memoStamp_[i] != stamp_ || memoKeys_[i] == key) {
      memoStamp_[i] = stamp_;
      memoKeys_[i] = key;
      return;
    }
  }
  // A full run of slots: forgetting costs only search time.
}

bool Autopilot::Ride(const RiderSim& sim, RiderState& s, int frames) {
  for (int i = 0; i < frames && !s.dead; ++i) sim.Step(s);
  return !s.dead;
}

bool Autopilot::Apply(const RiderSim& sim, RiderState& s, Action a) const {
  switch (a) {
    case Action::None:
      return true;
    case Action::Jump:
      return sim.Jump(s);
    case Action::Left:
      return sim.Lane(s, -1);
    case Action::Right:
      return sim.Lane(s, 1);
  }
  return false;
}

bool Autopilot::Survives(Search& search, const RiderState& s, int level, int wait) {
  search.deepest = std::max(search.deepest, level);
  if (level >= search.levels) return true;
  if (search.nodes >= settings_.nodeBudget) return false;
  std::uint64_t key = Key(s, level);
  // Above the key's bits, and only where a gap is running, so that the keys
  // without the rule stay as they were.
  if (wait > 0) key ^= static_cast<std::uint64_t>(std::min(wait, 255)) << 48;
  if (Seen(key)) return false;
  ++search.nodes;

  // Riding on first: the line that waits longest before it acts. The lane
  // towards the middle comes before the outer one.
  std::array<Action, 4> order{Action::None, Action::Jump, Action::Left, Action::Right};
  if (s.m_TargetTilt < 0.0f) std::swap(order[2], order[3]);
  const RiderSim& sim = *search.sim;
  bool canLeft = search.canLeft, canRight = search.canRight, canJump = search.canJump;
  if (search.bySpans && level > 0) sim.view().Allows(search.Landing(s), &canLeft, &canRight, &canJump);
  for (Action a : order) {
    if (a != Action::None && wait > 0) break;
    if (a == Action::Jump && (!canJump || !sim.CanJump(s))) continue;
    if (a == Action::Left &&
        (!canLeft || std::abs(s.m_tilt - s.m_TargetTilt) > 1e-3f || !sim.CanChangeLane(s, -1))) {
      continue;
    }
    if (a == Action::Right &&
        (!canRight || std::abs(s.m_tilt - s.m_TargetTilt) > 1e-3f || !sim.CanChangeLane(s, 1))) {
      continue;
    }
    RiderState next = s;
    if (a != Action::None) {
      if (!Ride(sim, next, settings_.latencyFrames) || !Apply(sim, next, a)) continue;
      if (!Ride(sim, next, settings_.decisionFrames - settings_.latencyFrames)) continue;
    } else if (!Ride(sim, next, settings_.decisionFrames)) {
      continue;
    }
    if (Survives(search, next, level + 1, a != Action::None ? search.gapLevels : wait - 1)) {
      search.path[static_cast<std::size_t>(level)] = a;
      return true;
    }
  }
  Remember(key);
  return false;
}

bool Autopilot::SurvivesAfter(Search& search, const RiderState& s, Action a, int* deepest) {
  ResetMemo();
  search.deepest = 0;
  RiderState next = s;
  bool alive = Ride(*search.sim, next, settings_.latencyFrames) && Apply(*search.sim, next, a) &&
               Ride(*search.sim, next, settings_.decisionFrames - settings_.latencyFrames);
  alive = alive && Survives(search, next, 1, search.gapLevels);
  if (deepest) *deepest = alive ? search.levels : search.deepest;
  report_.nodes = search.nodes;
  return alive;
}

float Autopilot::Horizon(const TrackView& view, const RiderState& rider, bool bySpans) const {
  // A stretch of tutorial tiles that let nothing through is searched to its
  // end (it costs little: there is nothing to choose there), so that the
  // rider enters it in a lane it can stay in.
  float horizon = settings_.horizon;
  if (bySpans && rider.speed > 0.0f) {
    float reach = rider.z + rider.speed * horizon;
    for (const SwipeSpan& span : view.swipeSpans()) {
      if (span.z1 <= rider.z) continue;
      if (span.z0 > reach) break;
      if (!span.left && !span.right && !span.jump) reach = std::max(reach, span.z1 + rider.speed);
    }
    horizon = (reach - rider.z) / rider.speed;
  }
  return horizon;
}

bool Autopilot::Choice::Allowed(Action a) const {
  if (waiting > 0 && a != Action::None) return false;
  switch (a) {
    case Action::Jump:
      return input.canJump && spanJump && sim.CanJump(input.rider);
    case Action::Left:
      return input.canLeft && spanLeft && sim.CanChangeLane(input.rider, -1);
    case Action::Right:
      return input.canRight && spanRight && sim.CanChangeLane(input.rider, 1);
    case Action::None:
      return true;
  }
  return false;
}

Autopilot::Action Autopilot::Decide(const TrackView& view, const AutopilotInput& input) {
  report_ = Report{};
  const RiderSim sim(view, settings_.margins);
  Search search;
  search.sim = &sim;
  search.canLeft = input.canLeft;
  search.canRight = input.canRight;
  search.canJump = input.canJump;
  search.bySpans = !view.swipeSpans().empty();
  search.latencyFrames = settings_.latencyFrames;
  const float stepTime = RiderSim::kStep * static_cast<float>(settings_.decisionFrames);
  if (settings_.minActionGap > 0.0f) {
    search.gapLevels = static_cast<int>(std::ceil(settings_.minActionGap / stepTime));
  }
  // Choices to pass before the gap since the last swipe is over.
  const int waiting =
      input.sinceAction < settings_.minActionGap
          ? static_cast<int>(std::ceil((settings_.minActionGap - input.sinceAction) / stepTime))
          : 0;
  const RiderState& rider = input.rider;
  if (rider.dead) return Action::None;
  const float horizon = Horizon(view, rider, search.bySpans);
  search.levels = std::clamp(static_cast<int>(std::ceil(horizon / stepTime)), 2, kMaxLevels);

  // What the tile lets through now, and where the swipe will land (a tile
  // boundary may lie in between).
  Choice choice{view, input, sim, search, stepTime, waiting, true, true, true};
  if (search.bySpans)
    view.Allows(search.Landing(rider), &choice.spanLeft, &choice.spanRight, &choice.spanJump);
  search.canLeft = input.canLeft && choice.spanLeft;
  search.canRight = input.canRight && choice.spanRight;
  search.canJump = input.canJump && choice.spanJump;

  const Action prompted = PromptAction(input.prompt);
  if (prompted != Action::None) return FollowPrompt(choice, prompted);

  ResetMemo();
  report_.safe = Survives(search, rider, 0, waiting);
  report_.nodes = search.nodes;
  if (!report_.safe) return LongestLiving(choice);

  for (int level = 0; level < search.levels; ++level) {
    const Action a = search.path[static_cast<std::size_t>(level)];
    if (a == Action::None) continue;
    report_.planned = a;
    report_.plannedLevel = level;
    break;
  }
  return ActOnPlan(choice);
}

Autopilot::Action Autopilot::FollowPrompt(Choice& choice, Action prompted) {
  // A tutorial step: do what the prompt asks once the tile lets it through,
  // as soon as that is safe at the speed the ride resumes at, or when the
  // rider has halted to wait for it.
  const RiderState& rider = choice.input.rider;
  Search& search = choice.search;
  if (!choice.Allowed(prompted)) return Action::None;
  RiderState resumed = rider;
  resumed.speed = std::max(rider.speed, choice.input.resumeSpeed);
  // The lean keeps pace with the run speed, which a halt leaves alone.
  resumed.runSpeed = std::max(rider.runSpeed, GameConstants::MinSpeed);
  // Once the step is done every gesture the tile teaches is used up.
  search.canLeft = search.canRight = search.canJump = false;
  search.bySpans = false;
  if (SurvivesAfter(search, resumed, prompted, nullptr) || rider.speed < kHalted) {
    report_.safe = true;
    report_.planned = prompted;
    report_.plannedLevel = 0;
    return prompted;
  }
  return Action::None;
}

Autopilot::Action Autopilot::LongestLiving(Choice& choice) {
  // No line survives (as far as the search went): take the choice that
  // lives longest.
  Action best = Action::None;
  int bestDepth = choice.search.deepest;
  for (Action a : {Action::Jump, Action::Left, Action::Right}) {
    if (!choice.Allowed(a)) continue;
    int depth = 0;
    if (SurvivesAfter(choice.search, choice.input.rider, a, &depth)) return a;
    if (depth > bestDepth) {
      bestDepth = depth;
      best = a;
    }
  }
  return best;
}

Autopilot::Action Autopilot::ForPickups(Choice& choice) {
  // Nothing due yet: the lane next door, if its coins and items ahead are
  // worth the move and the move is safe.
  const RiderState& rider = choice.input.rider;
  const TrackView& view = choice.view;
  Search& search = choice.search;
  // Only from flat ground and with the lean settled: a detour is never
  // worth a risk.
  if (!rider.settled() || rider.m_PlayerJumpHeight > 0.05f) return Action::None;
  // Not urgent: looked at once per choice interval, which spares the
  // extra search most frames.
  if (++pickupTurn_ < settings_.decisionFrames) return Action::None;
  pickupTurn_ = 0;
  const float z0 = rider.z + rider.speed * 0.3f;
  const float z1 = rider.z + rider.speed * settings_.pickupWindow;
  constexpr float kHalfWidth = 0.5f;
  const int own = view.PickupValue(rider.m_TargetTilt, kHalfWidth, z0, z1);
  Action best = Action::None;
  int bestGain = settings_.pickupGain - 1;
  for (Action a : {Action::Left, Action::Right}) {
    if (!choice.Allowed(a)) continue;
    const float x = rider.m_TargetTilt + (a == Action::Left ? -TrackView::kLaneWidth : TrackView::kLaneWidth);
    const int gain = view.PickupValue(x, kHalfWidth, z0, z1) - own;
    if (gain > bestGain) {
      bestGain = gain;
      best = a;
    }
  }
  if (best == Action::None || !SurvivesAfter(search, rider, best, nullptr)) return Action::None;
  // And the lane it moves to must let it ride on untroubled past them.
  const int quiet = static_cast<int>(std::ceil((settings_.pickupWindow + 0.5f) / choice.stepTime));
  for (int level = 1; level < std::min(quiet, search.levels); ++level) {
    if (search.path[static_cast<std::size_t>(level)] != Action::None) return Action::None;
  }
  return best;
}

Autopilot::Action Autopilot::ActOnPlan(Choice& choice) {
  const RiderState& rider = choice.input.rider;
  Search& search = choice.search;
  if (report_.planned == Action::None) return ForPickups(choice);
  if (report_.plannedLevel == 0) return report_.planned;

  const float untilLast = choice.stepTime * static_cast<float>(report_.plannedLevel);
  if (report_.planned == Action::Jump) {
    if (untilLast > settings_.jumpLead) return ForPickups(choice);
    if (!choice.Allowed(Action::Jump)) return Action::None;
    return SurvivesAfter(search, rider, Action::Jump, nullptr) ? Action::Jump : Action::None;
  }
  // A lane change that will be needed is best made early, unless the line
  // comes back the other way later on: then moving over early would only
  // swap one wait for another, and the rider would weave to and fro.
  if (!choice.Allowed(report_.planned) || std::abs(rider.m_tilt - rider.m_TargetTilt) > 1e-3f)
    return Action::None;
  if (untilLast > settings_.laneLead) return ForPickups(choice);
  const Action back = report_.planned == Action::Left ? Action::Right : Action::Left;
  auto comesBack = [&](int from) {
    for (int level = from; level < search.levels; ++level) {
      if (search.path[static_cast<std::size_t>(level)] == back) return true;
    }
    return false;
  };
  if (comesBack(report_.plannedLevel + 1)) return Action::None;
  if (!SurvivesAfter(search, rider, report_.planned, nullptr) || comesBack(1)) return Action::None;
  return report_.planned;
}
