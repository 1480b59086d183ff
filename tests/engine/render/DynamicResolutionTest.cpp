#include <gtest/gtest.h>

#include <functional>

#include "engine/render/DynamicResolution.hpp"

using engine::DynamicResolution;

namespace {

struct Ride {
  float finalScale;
  float lowestSeen;
  float highestSeen;
  int changes;            // over the whole ride
  int changesLastMinute;  // once it had time to settle
};

// Feeds `seconds` of frames whose time depends on the scale and the clock,
// as a device whose cost grows with the pixels drawn.
Ride RideFor(const std::function<float(float scale, float clock)>& frameTime, float seconds) {
  DynamicResolution d;
  Ride r{1.0f, 1.0f, 1.0f, 0, 0};
  float clock = 0.0f;
  float scale = d.scale();
  while (clock < seconds) {
    const float dt = frameTime(scale, clock);
    clock += dt;
    const float next = d.Update(dt);
    if (next != scale) {
      ++r.changes;
      if (clock > seconds - 60.0f) ++r.changesLastMinute;
    }
    scale = next;
    r.lowestSeen = std::min(r.lowestSeen, scale);
    r.highestSeen = std::max(r.highestSeen, scale);
  }
  r.finalScale = scale;
  return r;
}

constexpr float kVsync = 1.0f / 60.0f;

TEST(DynamicResolution, FollowsTheFrameTimesWithinItsBounds) {
  struct Case {
    const char* what;
    std::function<float(float, float)> frameTime;
    float seconds;
    float finalScale;
    float lowestSeen;
    int mostChangesLastMinute;
  };
  const Case cases[] = {
      {"a fast device keeps the full scale", [](float, float) { return kVsync; }, 120.0f, 1.0f, 1.0f, 0},
      {"a hitch every second costs nothing",
       [](float, float clock) { return clock - static_cast<int>(clock) < kVsync ? 0.25f : kVsync; }, 120.0f,
       1.0f, 1.0f, 0},
      {"a device too slow at any scale stops at the floor", [](float, float) { return 1.0f / 20.0f; }, 120.0f,
       0.5f, 0.5f, 6},
      {"a slow spell passes and the scale comes back",
       [](float, float clock) { return clock < 20.0f ? 1.0f / 25.0f : kVsync; }, 120.0f, 1.0f, 0.5f, 0},
      // Frame cost in proportion to the pixels: within budget at 0.5, not at
      // 0.625. Trials back off to one each 32 s: two up-and-downs a minute.
      {"a device in between settles with few trials",
       [](float scale, float) { return std::max(kVsync, 0.0185f * scale * scale / 0.39f); }, 240.0f, 0.5f,
       0.5f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Ride r = RideFor(c.frameTime, c.seconds);
    EXPECT_FLOAT_EQ(r.finalScale, c.finalScale);
    EXPECT_FLOAT_EQ(r.lowestSeen, c.lowestSeen);
    EXPECT_LE(r.highestSeen, 1.0f);
    EXPECT_LE(r.changesLastMinute, c.mostChangesLastMinute);
  }
}

}  // namespace
