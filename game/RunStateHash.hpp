#pragma once
// The state a replay checks, field by field (kStateFieldNames): the rider's
// position and speed, score, distance, coins, the gameplay generator and the
// live cells. Each field is a hash of the exact bits, so any drift shows.
#include "game/ReplayFile.hpp"

#include <array>
#include <cstdint>

class RunStateHash {
 public:
  static std::array<std::uint64_t, kStateFields> Take();
};
