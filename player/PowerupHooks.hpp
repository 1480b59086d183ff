#pragma once
// What the pickups and powerups ask of the code around them. Each hook may be
// absent: the pickups then simply skip that reaction.
#include "core/GameEnums.hpp"

#include <string_view>

// The rider as the powerups see it; the player controller implements it.
class IPowerupsRider {
 public:
  virtual ~IPowerupsRider() = default;

  // A grounded rider only takes coins at or above its sample height.
  virtual bool IsOnGround() const = 0;
  virtual PlayerState currentPlayerState() const = 0;
  virtual void SetCurrentPlayerState(PlayerState state) = 0;
  // One particle of the coin burst, per coin and per sample inside a ring.
  virtual void EmitCoinParticle() = 0;
  // The animation side of the super boost.
  virtual void OnSuperBoostStarted() = 0;
  virtual void OnSuperBoostRidingResumes() = 0;

 protected:
  IPowerupsRider() = default;
  IPowerupsRider(const IPowerupsRider&) = default;
  IPowerupsRider& operator=(const IPowerupsRider&) = default;
};

// The coin sound; the audio controller implements it. Coins of an arc rise
// in pitch when they come in quick succession.
class ICoinSound {
 public:
  virtual ~ICoinSound() = default;
  virtual void PlayCoin(bool raisePitch) = 0;

 protected:
  ICoinSound() = default;
  ICoinSound(const ICoinSound&) = default;
  ICoinSound& operator=(const ICoinSound&) = default;
};

// The HUD's coin count; the menu manager implements it.
class ICoinDisplay {
 public:
  virtual ~ICoinDisplay() = default;
  virtual void UpdateCoinDisplay() = 0;

 protected:
  ICoinDisplay() = default;
  ICoinDisplay(const ICoinDisplay&) = default;
  ICoinDisplay& operator=(const ICoinDisplay&) = default;
};

// A material parameter the rider's look exposes (the invincibility flicker
// sets "_Alpha"); rendering implements it.
class IPowerupMaterial {
 public:
  virtual ~IPowerupMaterial() = default;
  virtual void SetFloat(std::string_view name, float value) = 0;

 protected:
  IPowerupMaterial() = default;
  IPowerupMaterial(const IPowerupMaterial&) = default;
  IPowerupMaterial& operator=(const IPowerupMaterial&) = default;
};
