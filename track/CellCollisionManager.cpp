/*
 * Reads the marked areas of a cell model from its JSON and turns an area into box corners for
 * drawing. Configure stores the numbers as given; they are brought into range only when
 * ForceConstraints is called.
 */
#include "track/CellCollisionManager.hpp"

#include "core/GameConstants.hpp"
#include "engine/scene/JsonFields.hpp"

#include <algorithm>

namespace {
constexpr float kMaxLean = 1.5f;
constexpr float kBoxHeight = 0.6f;
}  // namespace

// Each value is clamped by itself, so start and end are not put in order: lengths 0.6 and 0.4 stay
// as they are.
void CellCollisionManager::ForceConstraints() {
  for (CellCollisionArea& area : CollisionAreas) {
    area.LengthStart = std::clamp(area.LengthStart, 0.0f, 1.0f);
    area.LengthEnd = std::clamp(area.LengthEnd, 0.0f, 1.0f);
    area.LeanStart = std::clamp(area.LeanStart, -kMaxLean, kMaxLean);
    area.LeanEnd = std::clamp(area.LeanEnd, -kMaxLean, kMaxLean);
  }
}

CellCollisionManager::WireBox CellCollisionManager::AreaBox(const CellCollisionArea& area) {
  const float half = GameConstants::CellSpacing * 0.5f;
  const auto depth = [half](float fraction) {
    // Depth falls from entry to exit: with a half length of 19.995, fraction 0.25 gives 9.9975 and
    // fraction 1 gives -19.995.
    return half - GameConstants::CellSpacing * std::clamp(fraction, 0.0f, 1.0f);
  };
  // Leans change sign in the model's frame, so a lean of -1.5 lands at x = +1.5.
  return {{-area.LeanStart, 0.0f, depth(area.LengthStart)},
          {-area.LeanEnd, kBoxHeight, depth(area.LengthEnd)}};
}

void CellCollisionManager::Configure(const engine::JsonValue& json) {
  const engine::JsonValue areas = json["CollisionAreas"];
  CollisionAreas.clear();
  CollisionAreas.reserve(areas.size());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const engine::JsonValue a = areas[i];
    // A fresh area supplies the fallback for each field read below.
    CellCollisionArea area;
    area.LengthStart = a["LengthStart"].AsFloat(area.LengthStart);
    area.LengthEnd = a["LengthEnd"].AsFloat(area.LengthEnd);
    area.LeanStart = a["LeanStart"].AsFloat(area.LeanStart);
    area.LeanEnd = a["LeanEnd"].AsFloat(area.LeanEnd);
    area.color = engine::ReadColor(a["color"], area.color);
    area.Jumpable = a["Jumpable"].AsBool(area.Jumpable);
    area.Duckable = a["Duckable"].AsBool(area.Duckable);
    CollisionAreas.push_back(area);
  }
}
