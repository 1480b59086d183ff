#include "engine/widgets/CanvasScaling.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr Vector2 kRef{640.0f, 960.0f};

struct ScalingCase {
  const char* screen;
  Vector2 pixels;
  CanvasScaleMode mode;
  float match;
  float scale;
  Vector2 size;    // canvas, reference units
  Vector2 origin;  // pixels
};

using M = CanvasScaleMode;

// Expand keeps the whole reference area on screen and grows the canvas on the
// spare axis; letterbox keeps the canvas at the reference size and centres it.
const ScalingCase kCases[] = {
    {"reference", {640, 960}, M::Expand, 0, 1.0f, {640, 960}, {0, 0}},
    {"desktop window", {540, 960}, M::Expand, 0, 0.84375f, {640, 1137.7778f}, {0, 0}},
    {"1080p phone", {1080, 1920}, M::Expand, 0, 1.6875f, {640, 1137.7778f}, {0, 0}},
    {"tall phone", {1080, 2340}, M::Expand, 0, 1.6875f, {640, 1386.6667f}, {0, 0}},
    {"tablet", {1536, 2048}, M::Expand, 0, 2.1333333f, {720, 960}, {0, 0}},
    {"landscape", {1920, 1080}, M::Expand, 0, 1.125f, {1706.6667f, 960}, {0, 0}},
    {"tall phone, width", {1080, 2340}, M::MatchWidthOrHeight, 0, 1.6875f, {640, 1386.6667f}, {0, 0}},
    {"tall phone, height", {1080, 2340}, M::MatchWidthOrHeight, 1, 2.4375f, {443.07693f, 960}, {0, 0}},
    // Halfway in log space: sqrt(1.6875 × 2.4375).
    {"tall phone, blend",
     {1080, 2340},
     M::MatchWidthOrHeight,
     0.5f,
     2.0281f,
     {532.5175f, 1153.7878f},
     {0, 0}},
    {"landscape, letterbox", {1920, 1080}, M::Letterbox, 0, 1.125f, {640, 960}, {600, 0}},
    {"tall phone, letterbox", {1080, 2340}, M::Letterbox, 0, 1.6875f, {640, 960}, {0, 360}},
    // A minimised window must not divide by zero.
    {"minimised", {0, 0}, M::Expand, 0, 1.0f / 960.0f, {960, 960}, {0, 0}},
};

TEST(CanvasScalingTest, ScaleSizeAndOriginForScreenShapes) {
  for (const ScalingCase& c : kCases) {
    SCOPED_TRACE(c.screen);
    const CanvasScaling s = CanvasScaling::Compute(c.pixels, kRef, c.mode, c.match);
    EXPECT_NEAR(s.scale, c.scale, 1e-3f);
    EXPECT_NEAR(s.size.x, c.size.x, 0.05f);
    EXPECT_NEAR(s.size.y, c.size.y, 0.05f);
    EXPECT_NEAR(s.origin.x, c.origin.x, 0.01f);
    EXPECT_NEAR(s.origin.y, c.origin.y, 0.01f);
    // Never distorted: one scale for both axes, and the canvas never shows
    // less than the reference area in the modes that keep it whole.
    if (c.mode != M::MatchWidthOrHeight) {
      EXPECT_GE(s.size.x, kRef.x - 0.01f);
      EXPECT_GE(s.size.y, kRef.y - 0.01f);
    }
    // The mapping round-trips.
    const Vector2 p{123.0f, 456.0f};
    const Vector2 back = s.CanvasToScreen(s.ScreenToCanvas(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
}

TEST(CanvasScalingTest, LetterboxBarsAreOutsideTheCanvas) {
  const CanvasScaling s = CanvasScaling::Compute({1920, 1080}, kRef, M::Letterbox);
  EXPECT_FALSE(s.Covers({100, 540}));   // left bar
  EXPECT_FALSE(s.Covers({1850, 540}));  // right bar
  EXPECT_TRUE(s.Covers({960, 540}));
  // The canvas's centre is the screen's centre.
  const Vector2 centre = s.CanvasToScreen({320, 480});
  EXPECT_NEAR(centre.x, 960.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 540.0f, 1e-3f);
  EXPECT_NEAR(s.viewportSize().x, 720.0f, 1e-3f);

  const CanvasScaling fill = CanvasScaling::Compute({1920, 1080}, kRef, M::Expand);
  EXPECT_TRUE(fill.Covers({100, 540}));
}

TEST(CanvasScalingTest, ScaleModeNames) {
  CanvasScaleMode m = M::Letterbox;
  EXPECT_TRUE(ParseCanvasScaleMode("expand", &m));
  EXPECT_EQ(m, M::Expand);
  EXPECT_TRUE(ParseCanvasScaleMode("match", &m));
  EXPECT_EQ(m, M::MatchWidthOrHeight);
  EXPECT_TRUE(ParseCanvasScaleMode("letterbox", &m));
  EXPECT_EQ(m, M::Letterbox);
  EXPECT_FALSE(ParseCanvasScaleMode("stretch", &m));
}

}  // namespace
}  // namespace engine
