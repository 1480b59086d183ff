// The ground a downward ray finds on a track view, against every feature
// read in turn: the view only reads those whose depth span can hold the
// query, and it must still find what a full read finds.
#include "bot/TrackView.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using Kind = TrackFeature::Kind;

float GroundOf(const TrackFeature& f, float z) { return f.kind == Kind::Slope ? f.GroundAt(z) : f.y1; }

// The highest ground at or below rayStart over all features covering (x, z).
float ReadAll(const TrackView& view, float x, float z, float rayStart) {
  float ground = 0.0f;
  for (const TrackFeature& f : view.features()) {
    if (!f.Covers(x, z)) continue;
    const float g = GroundOf(f, z);
    if (g <= rayStart && g >= ground) ground = g;
  }
  return ground;
}

TEST(TrackViewGround, FindsWhatAFullReadFindsAmongLongAndShortFeatures) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> at(0.0f, 200.0f), height(0.1f, 3.0f), unit(0.0f, 1.0f);
  TrackView view;
  // Short decks and slopes, with a few long ones begun early: the ground
  // under a query may belong to a feature that began far behind it.
  for (int i = 0; i < 300; ++i) {
    const int lane = i % 3;
    const float z = at(rng);
    const float depth = i % 25 == 0 ? 120.0f : 0.5f + 4.0f * unit(rng);
    if (i % 4 == 0) {
      view.Add(TrackView::SlopeInLane(lane, z, z + depth, 0.0f, height(rng), false));
    } else {
      view.Add(
          TrackView::InLane(i % 2 ? Kind::Deck : Kind::Solid, lane, z + depth * 0.5f, depth, height(rng)));
    }
  }
  view.Finish();

  int grounded = 0, underLong = 0;
  for (int q = 0; q < 4000; ++q) {
    const float x = TrackView::LaneX(q % 3) + (unit(rng) - 0.5f);
    const float z = -5.0f + 215.0f * unit(rng);
    const float rayStart = 3.5f * unit(rng);
    const TrackFeature* surface = nullptr;
    const float ground = view.GroundAt(x, z, rayStart, &surface);
    ASSERT_EQ(ground, ReadAll(view, x, z, rayStart)) << "x " << x << " z " << z << " ray " << rayStart;
    if (surface) {
      ++grounded;
      EXPECT_TRUE(surface->Covers(x, z));
      EXPECT_EQ(GroundOf(*surface, z), ground);
      underLong += surface->z1 - surface->z0 > 100.0f ? 1 : 0;
    } else {
      EXPECT_EQ(ground, 0.0f);
    }
  }
  // The queries did land on features, long ones among them.
  EXPECT_GT(grounded, 400);
  EXPECT_GT(underLong, 20);

  // Right on each feature's ends, where a depth is read from its neighbours' side.
  for (const TrackFeature& f : view.features()) {
    const float x = (f.x0 + f.x1) * 0.5f;
    for (float z : {f.z0, f.z1}) {
      ASSERT_EQ(view.GroundAt(x, z, 3.5f), ReadAll(view, x, z, 3.5f)) << "x " << x << " z " << z;
      // Heights stay under the ray's start, so the feature's own ground is seen.
      ASSERT_GE(view.GroundAt(x, z, 3.5f), GroundOf(f, z)) << "x " << x << " z " << z;
    }
  }
}

TEST(TrackViewGround, EmptyAndClearedViewsHaveOnlyTheFlatGround) {
  TrackView view;
  EXPECT_EQ(view.GroundAt(0.0f, 5.0f, 10.0f), 0.0f);
  view.Add(TrackView::InLane(Kind::Deck, 1, 5.0f, 4.0f, 1.0f));
  view.Finish();
  EXPECT_EQ(view.GroundAt(0.0f, 5.0f, 10.0f), 1.0f);
  view.Clear();
  const TrackFeature stale;
  const TrackFeature* surface = &stale;
  EXPECT_EQ(view.GroundAt(0.0f, 5.0f, 10.0f, &surface), 0.0f);
  EXPECT_EQ(surface, nullptr);
}

}  // namespace

// Features that begin at the same depth are told apart by everything else,
// never by the order they came in: that order is the standard library's
// business and differs between the desktop's and the browser's.
TEST(TrackViewGround, TiedFeaturesGiveTheSameSurfaceWhateverOrderTheyCameIn) {
  const TrackFeature deck = TrackView::InLane(Kind::Deck, 1, 6.0f, 4.0f, 1.0f);
  TrackFeature launcher = TrackView::SlopeInLane(1, 4.0f, 8.0f, 1.0f, 1.0f, true);
  TrackFeature solid = TrackView::InLane(Kind::Solid, 1, 6.0f, 4.0f, 1.0f);
  const TrackFeature* orders[][3] = {
      {&deck, &launcher, &solid}, {&solid, &deck, &launcher}, {&launcher, &solid, &deck}};
  std::vector<std::pair<Kind, bool>> found;
  for (const auto& order : orders) {
    TrackView view;
    for (const TrackFeature* f : order) view.Add(*f);
    view.Finish();
    const TrackFeature* surface = nullptr;
    EXPECT_EQ(view.GroundAt(0.0f, 6.0f, 5.0f, &surface), 1.0f);
    ASSERT_TRUE(surface);
    found.emplace_back(surface->kind, surface->launches);
  }
  EXPECT_EQ(found[1], found[0]);
  EXPECT_EQ(found[2], found[0]);
}
