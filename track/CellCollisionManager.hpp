#pragma once
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

// A stretch of a cell that an authoring view marks (where the rider may
// jump or duck). The running game does not read these.
struct CellCollisionArea {
  // Fractions 0 to 1 of the cell length, from its entry.
  float LengthStart = 0.0f;
  float LengthEnd = 0.0f;
  // Lateral offsets, -1.5 to 1.5.
  float LeanStart = 0.0f;
  float LeanEnd = 0.0f;
  engine::Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool Jumpable = false;
  bool Duckable = false;
};

// Authoring aid that a cell model may carry.
class CellCollisionManager : public engine::ComponentOf<CellCollisionManager> {
 public:
  std::vector<CellCollisionArea> CollisionAreas;

  // Pulls every area back into the cell: lengths to 0..1, leans to -1.5..1.5.
  void ForceConstraints();

  // Opposite corners of the area's wire box in the model's own frame, for an
  // authoring view to draw (yellow, rotated with the model): ground height
  // at the start, 0.6 up at the end; the cell's entry is at depth +19.995.
  struct WireBox {
    engine::Vector3 from;
    engine::Vector3 to;
  };
  static WireBox AreaBox(const CellCollisionArea& area);

  // {"type": "CellCollisionManager", "CollisionAreas": [{"LengthStart": 0.2,
  //  "LengthEnd": 0.4, "LeanStart": -1.5, "LeanEnd": 1.5, "color": "#ffff00",
  //  "Jumpable": true, "Duckable": false}]}
  void Configure(const engine::JsonValue& json) override;
};
