#pragma once
#include "bot/TrackView.hpp"
#include "core/GameConstants.hpp"
#include "player/GamePlayer.hpp"
#include "player/RiderMotion.hpp"

#include <cstdint>

// The rider as the autopilot predicts it: the player's motion state, and
// where the bike is along the track and what it is doing there.
struct RiderState : RiderMotionState {
  float z = 0.0f;  // world depth of the bike
  bool inPipe = false;
  float pipeEnd = 0.0f;  // depth at which the pipe lets go
  float springCooldown = 0.0f;
  // Height of the last step's forward probe (negative: none yet). The game
  // casts its forward ray from the previous sample, so a face that the bike
  // has just risen above can still be hit from below.
  float lastProbe = -1.0f;
  float speed = 12.0f;                       // world units per second along the track
  float runSpeed = GameConstants::MinSpeed;  // cells per second; paces the lean
  bool dead = false;

  int lane() const;
  bool grounded() const { return RiderMotion::OnGround(*this); }
  bool settled() const;  // on the ground, in a lane, nothing under way
};

// The player's own motion step run against a TrackView, with the contacts
// that end a ride or start a slide, a bounce or a pipe. Hazard boxes can be
// widened by a margin, so that a plan survives what the view leaves out.
class RiderSim {
 public:
  static constexpr float kStep = GamePlayer::kMaxStep;

  // {0, 0, 0} tests the hazards as the game meets them.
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
  void Contacts(RiderState& s, float zFrom) const;
  bool SideBlocked(const RiderState& s) const;
  void Bounce(RiderState& s) const;

  class SimWorld;

  const TrackView& view_;
  Margins margins_;
};
