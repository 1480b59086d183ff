/*
 * Sends both buzzes through one helper that reads the saved setting at each call, so changes apply
 * immediately.
 */
#include "services/GameHaptics.hpp"

#include "engine/platform/Haptics.hpp"
#include "persistence/SaveData.hpp"

namespace {
void Buzz(int milliseconds) {
  if (SaveData::Haptics()) engine::Haptics::Current().Vibrate(milliseconds);
}
}  // namespace

void GameHaptics::Crash() { Buzz(kCrashMs); }
void GameHaptics::CoinSprint() { Buzz(kCoinSprintMs); }
