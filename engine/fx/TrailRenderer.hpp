#pragma once
// A ribbon laid flat behind a moving object, fading from its head to its
// tail. Sampled here, without GL; the renderer draws the ribbon.
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

namespace engine {

class TrailRenderer final : public ComponentOf<TrailRenderer> {
 public:
  struct Point {
    Vector3 position{0.0f};
    float time = 0.0f;         // when it was laid (game time)
    bool startsPiece = false;  // no ribbon joins it to the point before
  };

  float time = 0.5f;  // seconds a point lasts
  float width = 0.25f;
  float minVertexDistance = 0.15f;
  Vector4 color{1.0f, 1.0f, 1.0f, 0.5f};  // at the head; the tail fades to clear
  int maxPoints = 64;

  // Fields as above by name.
  void Configure(const JsonValue& json) override;

  // Breaks the ribbon where the object is: what was laid fades on its own,
  // and a new piece starts from the next step. Cheap to call every frame.
  void EndTrail() { broken_ = true; }
  void Clear() { points_.clear(); }
  // Follows the object to `position` at game time `now`.
  void Sample(const Vector3& position, float now);

  // Oldest first; the last is the head, which follows the object.
  const std::vector<Point>& points() const { return points_; }
  // How strongly a point shows at `now`: 1 at the head, 0 once it has lasted.
  float Strength(const Point& point, float now) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Push(const Point& point);

  std::vector<Point> points_;
  bool broken_ = false;
};

}  // namespace engine
