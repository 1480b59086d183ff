#pragma once
// A hash of the content files a run reads (the level data: tiles and
// segments); a replay made over other content cannot play the same.
#include <cstdint>

class ContentHash {
 public:
  // Reads the files once; later calls answer the same. 0 when they cannot
  // be read.
  static std::uint64_t Get();
  // Forgets it (tests that switch content).
  static void Reset();
};
