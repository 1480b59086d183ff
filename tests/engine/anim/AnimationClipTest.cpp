#include "engine/anim/AnimationClip.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

std::shared_ptr<const AnimationClipSet> Parse(const std::string& text) {
  auto json = JsonValue::Parse(text);
  EXPECT_TRUE(json.has_value());
  return AnimationClipSet::FromJson(*json);
}

}  // namespace

TEST(VectorCurve, InterpolatesLinearlyAndHoldsTheEnds) {
  VectorCurve c;
  c.keys = {{0.5f, {0, 0, 0}}, {1.0f, {2, 4, -6}}, {1.0f, {8, 8, 8}}, {3.0f, {10, 8, 8}}};
  struct Case {
    float t;
    Vector3 expect;
  } cases[] = {
      {-1.0f, {0, 0, 0}},  // before the first key
      {0.5f, {0, 0, 0}},  {0.75f, {1, 2, -3}},
      {2.0f, {9, 8, 8}},                        // from the later of two keys at the same time: a step
      {3.0f, {10, 8, 8}}, {99.0f, {10, 8, 8}},  // after the last key
  };
  for (const Case& k : cases) {
    const Vector3 v = c.Evaluate(k.t);
    EXPECT_NEAR(v.x, k.expect.x, 1e-5f) << "t=" << k.t;
    EXPECT_NEAR(v.y, k.expect.y, 1e-5f) << "t=" << k.t;
    EXPECT_NEAR(v.z, k.expect.z, 1e-5f) << "t=" << k.t;
  }
}

TEST(AnimationClip, LoopingClipsWrapAndOthersHoldTheirEnds) {
  AnimationClip clip;
  clip.length = 2.0f;
  clip.loop = true;
  EXPECT_NEAR(clip.LocalTime(0.5), 0.5f, 1e-6f);
  EXPECT_NEAR(clip.LocalTime(4.5), 0.5f, 1e-5f);
  EXPECT_NEAR(clip.LocalTime(-0.5), 1.5f, 1e-5f);  // a reversed loop comes round from the end
  EXPECT_LE(clip.LocalTime(2.0 * 1000.0 - 1e-9), 2.0f);
  clip.loop = false;
  EXPECT_NEAR(clip.LocalTime(4.5), 2.0f, 1e-6f);
  EXPECT_NEAR(clip.LocalTime(-0.5), 0.0f, 1e-6f);
}

TEST(AnimationClipSet, ReadsClipsAndLeavesOutFaultyPartsWithAWarning) {
  CapturingLogSink log;
  auto set = Parse(R"([
    {"name": "a", "loop": true, "tracks": [
      {"part": "X", "keys": [{"t": 1.5, "scale": [2, 2, 2]}, {"t": 0.5, "position": [1, 0, 0], "rotation": [0, 90, 0]}]}]},
    {"name": "a", "tracks": []},
    {"tracks": []},
    {"name": "b", "length": -3, "tracks": [
      {"part": "Y", "keys": [{"position": [1, 1, 1]}, {"t": 0.25, "position": [1, 1]}]},
      {"part": "Z", "keys": [{"t": 0.75, "rotation": [0, 0, 45]}]}]},
    {"name": "pose", "tracks": [{"part": "", "keys": [{"t": 0, "position": [0, 1, 0]}]}]}
  ])");
  ASSERT_EQ(set->size(), 3u);

  const AnimationClip& a = set->clips[0];
  EXPECT_EQ(a.name, "a");
  EXPECT_TRUE(a.loop);
  EXPECT_NEAR(a.length, 1.5f, 1e-6f);  // no length: the last key
  ASSERT_EQ(a.tracks.size(), 1u);
  // Keys are sorted by time and each channel keeps only the keys naming it.
  EXPECT_EQ(a.tracks[0].position.keys.size(), 1u);
  EXPECT_EQ(a.tracks[0].rotation.keys.size(), 1u);
  ASSERT_EQ(a.tracks[0].scale.keys.size(), 1u);
  EXPECT_NEAR(a.tracks[0].scale.keys[0].t, 1.5f, 1e-6f);

  // Y lost both keys (no time, short vector) and with them the track; the bad
  // length falls back to the last key.
  const AnimationClip& b = set->clips[1];
  ASSERT_EQ(b.tracks.size(), 1u);
  EXPECT_EQ(b.tracks[0].part, "Z");
  EXPECT_NEAR(b.length, 0.75f, 1e-6f);

  // A pose at time 0 still gets a usable length.
  EXPECT_GT(set->clips[2].length, 0.0f);
  EXPECT_EQ(set->IndexOf("pose"), 2);
  EXPECT_EQ(set->IndexOf("missing"), -1);

  EXPECT_TRUE(log.Contains(LogLevel::Warning, "exists already"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no name"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no time"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not [x, y, z]"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not positive"));
}

TEST(AnimationClipSet, ANonArrayGivesNoClips) {
  CapturingLogSink log;
  EXPECT_EQ(Parse(R"({"name": "a"})")->size(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not an array"));
}
