/*
 * Picks the powerup chance from the current run speed: 95 percent below 0.66, 75 from there up.
 */
#include "core/GameConstants.hpp"

#include "core/TempData.hpp"

float GameConstants::GlobalPowerupChance() { return TempData::PlayerRunSpeed < 0.66f ? 95.0f : 75.0f; }
