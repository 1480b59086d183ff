/*
 * Keeps the game clock in static fields that BeginFrame moves on by whatever step it is given,
 * while the real-time and UTC readings come straight from the system clocks and ignore that step.
 */
#include "engine/base/Time.hpp"

#include <chrono>

namespace engine {

float Time::deltaTime = 0.0f;
float Time::time = 0.0f;
std::int64_t Time::frameCount = 0;
double Time::s_elapsed = 0.0;

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

std::time_t Time::UtcNow() { return std::time(nullptr); }

std::string Time::UtcStamp() {
  const std::time_t now = UtcNow();
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

void Time::BeginFrame(float dt) {
  deltaTime = dt;
  // Summed in double: a float sum of 1/60 drifts visibly within minutes.
  s_elapsed += dt;
  // Narrowed afresh from the double each frame, so its rounding never feeds back into the sum.
  time = static_cast<float>(s_elapsed);
  ++frameCount;
}

void Time::Reset() {
  deltaTime = 0.0f;
  time = 0.0f;
  frameCount = 0;
  s_elapsed = 0.0;
}

}  // namespace engine
