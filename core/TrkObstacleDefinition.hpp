#pragma once
#include "core/EnumName.hpp"
#include "core/GameEnums.hpp"
#include "engine/base/Math.hpp"

#include <cstdint>
#include <vector>

// An obstacle on a tile and the path it may travel, relative to the cell origin.
class TrkObstacleDefinition {
 public:
  // The player's hit animation; DEFAULT leaves it to the model's override.
  enum class AnimationType : int {
    HIT_LARGE = 0,
    HIT_MOVING = 1,
    HIT_DUCK = 2,
    HIT_JUMP = 3,
    DEFAULT = 4,
    HIT_BANANA = 5,
    SWIM = 6,
  };
  enum class HitSound : int {
    DEFAULT = 0,
    POND = 1,
    BIRDS = 2,
    WATER = 3,
    STANDARD = 4,
    METAL = 5,
    WOOD = 6,
  };
  // DEFAULT: no looping sound of its own.
  enum class IdleSound : int {
    DEFAULT = 0,
    BUS_STATIONARY = 1,
    BUS_MOVING = 2,
    POND = 3,
    BIRDS = 4,
    WIRE_HUM = 5,
  };

  // Values of NodeWrapMode; anything else is a fault once the obstacle moves.
  static constexpr std::int32_t WrapOnce = 1;
  static constexpr std::int32_t WrapLoop = 2;
  static constexpr std::int32_t WrapPingPong = 4;

  TrkObstacleType Type = TrkObstacleType::BARRICADE;
  // Node 0 is the resting place.
  std::vector<engine::Vector3> PositionNodes;
  std::int32_t NodeWrapMode = 0;
  float MovementSpeed = 1.0f;
  float RotationSpeed = 1.0f;
  // Depth distances from the player within which the obstacle travels and
  // turns; 0 keeps it at node 0.
  float MovementActivationDistance = 0.0f;
  float RotationActivationDistance = 0.0f;
  // Coins that ride with the obstacle.
  std::vector<engine::Vector3> CoinLocations;
  AnimationType animationToPlay = AnimationType::DEFAULT;
  HitSound hitSoundToPlay = HitSound::DEFAULT;
  IdleSound idleSoundToPlay = IdleSound::DEFAULT;
};

constexpr const char* ToString(TrkObstacleDefinition::AnimationType v) {
  using A = TrkObstacleDefinition::AnimationType;
  switch (v) {
    case A::HIT_LARGE:
      return "HIT_LARGE";
    case A::HIT_MOVING:
      return "HIT_MOVING";
    case A::HIT_DUCK:
      return "HIT_DUCK";
    case A::HIT_JUMP:
      return "HIT_JUMP";
    case A::DEFAULT:
      return "DEFAULT";
    case A::HIT_BANANA:
      return "HIT_BANANA";
    case A::SWIM:
      return "SWIM";
  }
  return "?";
}

constexpr const char* ToString(TrkObstacleDefinition::HitSound v) {
  using H = TrkObstacleDefinition::HitSound;
  switch (v) {
    case H::DEFAULT:
      return "DEFAULT";
    case H::POND:
      return "POND";
    case H::BIRDS:
      return "BIRDS";
    case H::WATER:
      return "WATER";
    case H::STANDARD:
      return "STANDARD";
    case H::METAL:
      return "METAL";
    case H::WOOD:
      return "WOOD";
  }
  return "?";
}

constexpr const char* ToString(TrkObstacleDefinition::IdleSound v) {
  using I = TrkObstacleDefinition::IdleSound;
  switch (v) {
    case I::DEFAULT:
      return "DEFAULT";
    case I::BUS_STATIONARY:
      return "BUS_STATIONARY";
    case I::BUS_MOVING:
      return "BUS_MOVING";
    case I::POND:
      return "POND";
    case I::BIRDS:
      return "BIRDS";
    case I::WIRE_HUM:
      return "WIRE_HUM";
  }
  return "?";
}

// The game's clip for an idle sound; empty for DEFAULT.
constexpr const char* IdleSoundClip(TrkObstacleDefinition::IdleSound v) {
  using I = TrkObstacleDefinition::IdleSound;
  switch (v) {
    case I::DEFAULT:
      return "";
    case I::BUS_STATIONARY:
      return "BusStationary";
    case I::BUS_MOVING:
      return "BusMoving";
    case I::POND:
      return "PondBurble";
    case I::BIRDS:
      return "TreeBirds";
    case I::WIRE_HUM:
      return "WireHum";
  }
  return "";
}

// The level data's names of the obstacle's reactions.
inline std::optional<TrkObstacleDefinition::AnimationType> ParseAnimationType(std::string_view text) {
  return ParseEnumName<TrkObstacleDefinition::AnimationType>(text);
}
inline std::optional<TrkObstacleDefinition::HitSound> ParseHitSound(std::string_view text) {
  return ParseEnumName<TrkObstacleDefinition::HitSound>(text);
}
inline std::optional<TrkObstacleDefinition::IdleSound> ParseIdleSound(std::string_view text) {
  return ParseEnumName<TrkObstacleDefinition::IdleSound>(text);
}
