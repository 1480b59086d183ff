/*
 * Measures the ground at one end of a cell model so that two ends can be compared. AtEnd gathers
 * the model's shapes, filters them by layer, form, visibility, rotation and height, and turns
 * those that meet the edge into strips in the model's frame. Same then compares two such lists
 * index by index, which is why AtEnd sorts them.
 */
#include "track/CellGround.hpp"

#include "core/GameConstants.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/ShapeRenderer.hpp"
#include "engine/scene/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int kWalkableLayer = 14;
// Ground lies at y = 0; a shape whose top is further off is a kerb, a
// platform or a prop, not the ground that continues into the next cell.
constexpr float kGroundTopTolerance = 0.1f;
constexpr float kEdgeTolerance = 0.01f;
constexpr float kMatchTolerance = 0.001f;

// Climbs from the object to the model and fails on the first inactive step, the model included.
// Parents above the model are not looked at, so a model under a hidden parent still counts.
bool ShownWithin(const engine::SceneObject& object, const engine::SceneObject& model) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->sceneObject().activeSelf()) return false;
    if (&t->sceneObject() == &model) return true;
  }
  return true;
}

// Unrotated boxes and planes have sides along the axes, so centre plus or minus half size gives
// their true extent.
bool Flat(const engine::ShapeRenderer& shape) {
  using K = engine::ShapeKind;
  return (shape.shape == K::Box || shape.shape == K::RoundedBox || shape.shape == K::Plane) &&
         shape.rotation == engine::Vector3(0.0f);
}

}  // namespace

std::vector<CellGround::Strip> CellGround::AtEnd(const engine::SceneObject& model, End end) {
  std::vector<const engine::ShapeRenderer*> shapes;
  // Inactive shapes are fetched too because ShownWithin judges visibility relative to the model,
  // not the whole scene.
  model.GetComponentsInChildren(shapes, /*includeInactive=*/true);
  const engine::Transform& root = model.transform();
  const engine::Quaternion rootRotation = root.rotation();
  const engine::Vector3 rootScale = root.lossyScale();
  const float edge = GameConstants::CellSpacing * 0.5f;
  std::vector<Strip> strips;
  for (const engine::ShapeRenderer* shape : shapes) {
    const engine::SceneObject& object = shape->sceneObject();
    if (object.layer() != kWalkableLayer || !Flat(*shape) || !ShownWithin(object, model)) continue;
    const engine::Transform& t = object.transform();
    // Turned ground pieces are not strips across the track.
    const engine::Quaternion relative = glm::inverse(rootRotation) * t.rotation();
    // w is the cosine of half the angle, so this lets through about 1.6 degrees. The inner fabs is
    // needed because q and -q are the same rotation.
    if (std::fabs(std::fabs(relative.w) - 1.0f) > 1e-4f) continue;
    const engine::Vector3 centre = root.InverseTransformPoint(t.TransformPoint(shape->offset));
    // Dividing by the root's scale undoes the model's own: size 4 at world scale 2 under a root of
    // scale 2 gives a half of 2.
    const engine::Vector3 half = shape->size * t.lossyScale() / rootScale * 0.5f;
    const float top = centre.y + half.y;
    if (std::fabs(top) > kGroundTopTolerance) continue;
    const float zMin = centre.z - half.z;
    const float zMax = centre.z + half.z;
    // The shape must come within 0.01 of the edge and also start inside it; the second test drops
    // pieces lying wholly beyond the end.
    const bool reaches = end == End::Far ? (zMax >= edge - kEdgeTolerance && zMin < edge - kEdgeTolerance)
                                         : (zMin <= -edge + kEdgeTolerance && zMax > -edge + kEdgeTolerance);
    if (!reaches) continue;
    strips.push_back({centre.x - half.x, centre.x + half.x, top, shape->color});
  }
  std::sort(strips.begin(), strips.end(), [](const Strip& a, const Strip& b) {
    // Colour too, so strips alike but for it come out in one order everywhere.
    return std::tie(a.top, a.left, a.right, a.color[0], a.color[1], a.color[2], a.color[3]) <
           std::tie(b.top, b.left, b.right, b.color[0], b.color[1], b.color[2], b.color[3]);
  });
  return strips;
}

// Expects both lists in AtEnd's order. Two empty lists are the same.
bool CellGround::Same(const std::vector<Strip>& a, const std::vector<Strip>& b) {
  if (a.size() != b.size()) return false;
  auto near = [](float x, float y) { return std::fabs(x - y) <= kMatchTolerance; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Strip& s = a[i];
    const Strip& t = b[i];
    if (!near(s.left, t.left) || !near(s.right, t.right) || !near(s.top, t.top)) return false;
    for (int c = 0; c < 4; ++c) {
      if (!near(s.color[c], t.color[c])) return false;
    }
  }
  return true;
}
