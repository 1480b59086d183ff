#pragma once
#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

// Frame time as the game sees it. Only the frame loop advances it; headless
// runs advance it by a fixed step so a seed and an input script replay exactly.
class Time {
 public:
  static float deltaTime;  // seconds of game time this frame
  static float time;       // game time since start
  static std::int64_t frameCount;

  static double timeAsDouble() { return s_elapsed; }  // without float drift over long runs
  static double realtimeSinceStartup();               // wall-clock seconds since start
  static std::time_t UtcNow();
  // UtcNow as "YYYYMMDD-HHMMSS", for names that sort by time.
  static std::string UtcStamp();

  // The frame loop's side.
  static void BeginFrame(float dt);
  static void Reset();

 private:
  static double s_elapsed;
};

}  // namespace engine
