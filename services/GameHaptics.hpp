#pragma once
// The buzzes a player feels: a short one on a crash and a shorter one when a
// coin sprint starts, through the platform's haptics, unless the player has
// turned them off.
class GameHaptics {
 public:
  static constexpr int kCrashMs = 80;
  static constexpr int kCoinSprintMs = 40;

  static void Crash();
  static void CoinSprint();
};
