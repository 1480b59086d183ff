#include "bot/TrackView.hpp"

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Transform.hpp"
#include "player/GamePlayer.hpp"
#include "player/NoJumpZone.hpp"
#include "track/stCell.hpp"
#include "world/KitManagedObject.hpp"
#include "world/TrkObstacle.hpp"

#include <algorithm>
#include <cmath>

using Kind = TrackFeature::Kind;

float TrackFeature::GroundAt(float z) const {
  if (kind == Kind::Deck) return y1;
  if (z1 - z0 < 1e-4f) return std::max(g0, g1);
  const float t = std::clamp((z - z0) / (z1 - z0), 0.0f, 1.0f);
  return g0 + (g1 - g0) * t;
}

void TrackView::Clear() {
  features_.clear();
  noJump_.clear();
}

void TrackView::Add(const TrackFeature& feature) { features_.push_back(feature); }

void TrackView::Finish() {
  std::sort(features_.begin(), features_.end(),
            [](const TrackFeature& a, const TrackFeature& b) { return a.z0 < b.z0; });
}

TrackFeature TrackView::InLane(Kind kind, int lane, float zCentre, float depth, float height) {
  TrackFeature f;
  f.kind = kind;
  const float x = LaneX(lane);
  f.x0 = x - 0.65f;
  f.x1 = x + 0.65f;
  f.y0 = 0.0f;
  f.y1 = height;
  f.z0 = zCentre - depth * 0.5f;
  f.z1 = zCentre + depth * 0.5f;
  f.g0 = f.g1 = height;
  return f;
}

TrackFeature TrackView::SlopeInLane(int lane, float z0, float z1, float g0, float g1,
                                    bool launches) {
  TrackFeature f = InLane(Kind::Slope, lane, (z0 + z1) * 0.5f, z1 - z0, std::max(g0, g1));
  f.g0 = g0;
  f.g1 = g1;
  f.launches = launches;
  return f;
}

float TrackView::GroundAt(float x, float z, float rayStart, const TrackFeature** surface) const {
  float ground = 0.0f;
  const TrackFeature* found = nullptr;
  for (const TrackFeature& f : features_) {
    if (f.z0 > z) break;
    if (f.kind != Kind::Slope && f.kind != Kind::Deck && f.kind != Kind::Water &&
        f.kind != Kind::Spring) {
      continue;
    }
    if (!f.Covers(x, z)) continue;
    const float g = f.kind == Kind::Slope ? f.GroundAt(z) : f.y1;
    if (g <= rayStart && g >= ground) {
      ground = g;
      found = &f;
    }
  }
  if (surface) *surface = found;
  return ground;
}

bool TrackView::InNoJumpZone(const engine::Vector3& position) const {
  for (const NoJumpSpot& spot : noJump_) {
    const engine::Vector3 d = position - spot.centre;
    if (glm::dot(d, d) < spot.radius * spot.radius) return true;
  }
  return false;
}

int TrackView::Count(Kind kind) const {
  return static_cast<int>(
      std::count_if(features_.begin(), features_.end(),
                    [kind](const TrackFeature& f) { return f.kind == kind; }));
}

bool TrackView::Classify(const engine::BoxCollider& collider, TrackFeature* out) const {
  if (collider.isTrigger() || !collider.enabled()) return false;
  const engine::SceneObject& object = collider.sceneObject();
  const engine::Transform* parent = object.transform().parent();
  const std::string* parentTag = parent ? &parent->sceneObject().tag() : nullptr;
  const int layer = object.layer();
  const std::string& tag = object.tag();

  const engine::OrientedBox box = collider.worldBox();
  const engine::Bounds bounds = box.bounds();
  const engine::Vector3 lo = bounds.min(), hi = bounds.max();
  TrackFeature f;
  f.x0 = lo.x;
  f.x1 = hi.x;
  f.y0 = lo.y;
  f.y1 = hi.y;
  f.z0 = lo.z;
  f.z1 = hi.z;
  f.g0 = f.g1 = hi.y;

  if (tag == "HarmlessObstacle") return false;
  if (tag == "Spring" || layer == GamePlayer::SPRING_LAYER) {
    f.kind = Kind::Spring;
  } else if (tag == "Grind" || layer == GamePlayer::GRIND_LAYER) {
    f.kind = Kind::Wire;
  } else if (layer == GamePlayer::WALKABLE_LAYER) {
    f.kind = tag == "Water" ? Kind::Water : Kind::Deck;
  } else if (layer == GamePlayer::SLIDABLE_LAYER) {
    f.kind = Kind::Beam;
  } else if (layer == GamePlayer::RAMP_LAYER) {
    f.kind = Kind::Slope;
    f.launches = tag == "Ramp" || tag == "MegaRamp";
    f.pressesDown = tag == "Slide";
    // The riding surface is the box face that looks most nearly up.
    int up = 0;
    for (int i = 1; i < 3; ++i) {
      if (std::abs(box.axis[i].y) > std::abs(box.axis[up].y)) up = i;
    }
    engine::Vector3 n = box.axis[up];
    if (n.y < 0.0f) n = -n;
    const engine::Vector3 p = box.center + n * box.half[up];
    if (n.y < 1e-3f) return false;
    const float xMid = (f.x0 + f.x1) * 0.5f;
    auto surface = [&](float z) { return p.y - (n.x * (xMid - p.x) + n.z * (z - p.z)) / n.y; };
    f.g0 = std::clamp(surface(f.z0), f.y0, f.y1);
    f.g1 = std::clamp(surface(f.z1), f.y0, f.y1);
  } else if (layer == 0) {
    if (parentTag && *parentTag == "SlideStart") {
      f.kind = Kind::SlideStart;
    } else if (parentTag && *parentTag == "Pipe") {
      f.kind = Kind::Pipe;
    } else {
      f.kind = Kind::Solid;
    }
  } else {
    // Breakable scenery, slide-start rays' own layer and the rest: nothing
    // the rider's rays or point test react to.
    return false;
  }
  *out = f;
  return true;
}

void TrackView::Capture(const std::vector<std::unique_ptr<stCell>>& cells, float zFrom,
                        float zTo) {
  Clear();
  for (const auto& cell : cells) {
    if (!cell) continue;
    for (const auto& obstacle : cell->m_ObstacleList) {
      if (!obstacle || !obstacle->ObjectMesh) continue;
      const engine::SceneObject& root = obstacle->ObjectMesh->sceneObject();
      colliders_.clear();
      root.GetComponentsInChildren(colliders_, true);
      for (const engine::BoxCollider* collider : colliders_) {
        TrackFeature f;
        if (!Classify(*collider, &f)) continue;
        if (f.z1 < zFrom || f.z0 > zTo) continue;
        Add(f);
      }
      for (const engine::Transform* child : root.transform().children()) {
        const NoJumpZone* zone = child->sceneObject().GetComponent<NoJumpZone>();
        if (!zone) continue;
        const engine::Vector3 c = child->position();
        if (c.z + zone->Radius < zFrom || c.z - zone->Radius > zTo) continue;
        AddNoJump({c, zone->Radius});
      }
    }
  }
  Finish();
}
