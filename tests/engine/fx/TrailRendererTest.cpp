/*
 * Feeds a trail positions and times by hand and checks the points it keeps. Sample lays points at
 * a minimum spacing while the newest one follows the emitter, EndTrail makes the next sample open
 * a separate piece, and age and a point limit remove points from the old end. The fixture's clock
 * is the time passed to Sample, so no frame loop runs.
 */
#include "engine/fx/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

#include <gtest/gtest.h>

namespace {

using engine::TrailRenderer;
using engine::Vector3;

class TrailRendererTest : public testing::Test {
 protected:
  TrailRendererTest() {
    engine::SceneObject& o = scene.CreateObject("Trail");
    trail = &o.AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->minVertexDistance = 0.5f;
  }

  // Rides forward 0.1 a step from `z`, a step every 1/60 s from `t`.
  void Ride(float& z, float& t, int steps) {
    // z and t are the caller's own variables, so a later Ride carries on where the last one
    // stopped.
    for (int i = 0; i < steps; ++i) {
      z += 0.1f;
      t += 1.0f / 60.0f;
      trail->Sample(Vector3(0.0f, 0.0f, z), t);
    }
  }

  std::size_t Pieces() const {
    std::size_t pieces = 0;
    for (const auto& p : trail->points()) pieces += p.startsPiece ? 1 : 0;
    return pieces;
  }

  engine::Scene scene;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, PointsAreLaidAtTheSpacingAndTheHeadFollows) {
  float z = 0.0f, t = 0.0f;
  trail->Sample(Vector3(0.0f), t);
  Ride(z, t, 20);  // two units
  const auto& points = trail->points();
  // Two units at a spacing of 0.5 make about five points; rounding in the summed steps can shift
  // that by one.
  ASSERT_GE(points.size(), 4u);
  EXPECT_LE(points.size(), 6u);
  EXPECT_FLOAT_EQ(points.back().position.z, z);
  // Stops short of the last point, the head, which may be closer than the spacing to the one
  // before it.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    EXPECT_GE(points[i].position.z - points[i - 1].position.z, 0.5f - 1e-4f);
  }
  EXPECT_EQ(Pieces(), 1u);
}

TEST_F(TrailRendererTest, EndingTheTrailStartsANewPieceAndEveryFrameInTheAirLeavesOnePoint) {
  float z = 0.0f, t = 0.0f;
  trail->Sample(Vector3(0.0f), t);
  Ride(z, t, 10);
  const std::size_t before = trail->points().size();
  for (int i = 0; i < 30; ++i) {  // half a second airborne
    trail->EndTrail();
    Ride(z, t, 1);
  }
  // A piece that is ended again while it has a single point reuses that point, so thirty frames
  // add one and not thirty. The whole ride up to here takes 40/60 s, less than the trail's second,
  // so no point has aged away.
  EXPECT_EQ(trail->points().size(), before + 1);
  EXPECT_EQ(Pieces(), 2u);
  Ride(z, t, 10);  // landed
  EXPECT_EQ(Pieces(), 2u);
  EXPECT_GT(trail->points().size(), before + 2);
}

TEST_F(TrailRendererTest, OldPointsFadeAndGoAndTheLimitDropsTheOldest) {
  float z = 0.0f, t = 0.0f;
  trail->Sample(Vector3(0.0f), t);
  Ride(z, t, 30);
  const TrailRenderer::Point& tail = trail->points().front();
  // The first point was laid at 0 and is now half a second old, half of the trail's time.
  EXPECT_NEAR(trail->Strength(tail, t), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(trail->Strength(trail->points().back(), t), 1.0f);
  // Standing still for longer than the trail lasts leaves the head alone.
  for (int i = 0; i < 90; ++i) trail->Sample(Vector3(0.0f, 0.0f, z), t += 1.0f / 60.0f);
  EXPECT_EQ(trail->points().size(), 1u);

  trail->maxPoints = 4;
  // Rules out ageing, so that only maxPoints can shorten the trail. Six units of travel would
  // otherwise leave about a dozen points.
  trail->time = 100.0f;
  Ride(z, t, 60);
  EXPECT_EQ(trail->points().size(), 4u);
  // The point that opened the piece has been dropped, so the mark must have passed to the oldest
  // one left.
  EXPECT_TRUE(trail->points().front().startsPiece);
}

}  // namespace
