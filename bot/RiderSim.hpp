#pragma once
#include "bot/TrackView.hpp"

#include <cstdint>

// The rider as the autopilot predicts it: where it is, how it moves and what
// it is doing, in the same units as the player controller.
struct RiderState {
  float z = 0.0f;        // world depth of the bike
  float x = 0.0f;        // lean: lanes at -1.5, 0, 1.5
  float targetX = 0.0f;  // the lane the lean heads for
  float height = 0.0f;   // the bike's feet, world y
  float velocity = 0.0f;  // vertical, in jump units
  bool grounded = true;
  float slide = 0.0f;  // slide amount left
  bool inPipe = false;
  float pipeEnd = 0.0f;  // depth at which the pipe lets go
  bool onSlide = false;  // on a "Slide" surface: pressed down, no lane change or jump
  float springCooldown = 0.0f;
  // Height of the last step's forward probe (negative: none yet). The game
  // casts its forward ray from the previous sample, so a face that the bike
  // has just risen above can still be hit from below.
  float lastProbe = -1.0f;
  bool wasOnRamp = false;
  bool jumped = false;
  float speed = 12.0f;      // world units per second along the track
  float leanRate = 6.0f;    // world units per second across it
  bool dead = false;

  int lane() const;
  bool settled() const;  // on the ground, in a lane, nothing under way
};

// A cautious copy of the player's motion, stepped against a TrackView: the
// lean, the jump and gravity, ground following over ramps and decks, ramp
// launches, springs, slides and pipes, and every way a ride ends. Hazards are
// widened by a margin so that a plan survives the small differences between
// this copy and the game.
class RiderSim {
 public:
  static constexpr float kStep = 1.0f / 60.0f;
  static constexpr float kJumpVelocity = 3.96f;
  static constexpr float kSpringFactor = 1.5f;
  static constexpr float kRampLaunch = 5.0f;
  static constexpr float kGravity = 7.38f;
  static constexpr float kSpeedMod = 1.3f;
  static constexpr float kSlideLength = 1.5f;
  static constexpr float kSlideRate = 1.63f;
  static constexpr float kSpringCooldown = 0.5f;

  struct Margins {
    float z = 0.35f;  // along the track, each side of a hazard
    float y = 0.12f;  // above a hazard's top
    float x = 0.1f;   // each side
  };

  RiderSim(const TrackView& view, Margins margins) : view_(view), margins_(margins) {}

  // One movement step of kStep seconds.
  void Step(RiderState& s) const;

  // The swipes, as the controller carries them out; false when refused.
  bool Jump(RiderState& s) const;
  bool Lane(RiderState& s, int direction) const;  // -1 left, +1 right
  bool CanJump(const RiderState& s) const;
  bool CanChangeLane(const RiderState& s, int direction) const;

  const TrackView& view() const { return view_; }

 private:
  bool Hits(const TrackFeature& f, const RiderState& s, float zFrom, float probeY) const;
  void Vertical(RiderState& s) const;
  void Contacts(RiderState& s, float zFrom) const;
  bool SideBlocked(const RiderState& s) const;
  void Bounce(RiderState& s) const;

  const TrackView& view_;
  Margins margins_;
};
