#include "engine/fx/TrailRenderer.hpp"

#include "engine/base/Time.hpp"
#include "engine/fx/EffectSet.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/Transform.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr int kMostPoints = 1024;
// Closer than this the head has not moved at all.
constexpr float kStill = 1e-4f;
}  // namespace

void TrailRenderer::Configure(const JsonValue& json) {
  time = json["time"].AsFloat(time);
  width = json["width"].AsFloat(width);
  minVertexDistance = json["minVertexDistance"].AsFloat(minVertexDistance);
  color = ReadColor(json["color"], color);
  maxPoints = std::clamp(json["maxPoints"].AsInt(maxPoints), 2, kMostPoints);
}

void TrailRenderer::Awake() {
  points_.clear();
  points_.reserve(static_cast<std::size_t>(std::max(maxPoints, 2)));
}

void TrailRenderer::OnEnable() {
  scene().Extension<EffectSet>().Add(*this);
  Clear();
  broken_ = false;
}

void TrailRenderer::OnDisable() {
  scene().Extension<EffectSet>().Remove(*this);
  Clear();
}

void TrailRenderer::LateUpdate() { Sample(transform().position(), Time::time); }

void TrailRenderer::Sample(const Vector3& position, float now) {
  const auto expired =
      std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time <= time; });
  points_.erase(points_.begin(), expired);
  if (!points_.empty()) points_.front().startsPiece = true;

  if (broken_ || points_.empty()) {
    broken_ = false;
    // A lone point draws nothing: a trail broken every frame keeps one.
    if (!points_.empty() && points_.back().startsPiece) {
      points_.back() = Point{position, now, true};
    } else {
      Push(Point{position, now, true});
    }
    return;
  }

  Point& head = points_.back();
  if (head.startsPiece) {
    if (glm::distance(head.position, position) > kStill) Push(Point{position, now, false});
    return;
  }
  // The head slides with the object until it is far enough from the point
  // laid before it to be laid itself; a new head then starts from there.
  head.position = position;
  head.time = now;
  if (glm::distance(points_[points_.size() - 2].position, position) >= minVertexDistance) {
    Push(Point{position, now, false});
  }
}

float TrailRenderer::Strength(const Point& point, float now) const {
  if (time <= 0.0f) return 0.0f;
  return std::clamp(1.0f - (now - point.time) / time, 0.0f, 1.0f);
}

void TrailRenderer::Push(const Point& point) {
  if (static_cast<int>(points_.size()) >= std::max(maxPoints, 2)) {
    points_.erase(points_.begin());
    if (!points_.empty()) points_.front().startsPiece = true;
  }
  points_.push_back(point);
}

}  // namespace engine
