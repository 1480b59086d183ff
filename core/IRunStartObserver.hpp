#pragma once
#include <cstdint>

// Told as each run takes its seed, before anything of the run is built: a
// recording starts there.
class IRunStartObserver {
 public:
  virtual ~IRunStartObserver() = default;
  virtual void OnRunStart(std::uint64_t seed) = 0;
};
