#pragma once
// What the ground of a cell model looks like where it meets its neighbour:
// the flat walkable shapes that reach its near or far end, across the
// track. Two cells laid one after the other show a seam where the first's
// far end and the second's near end differ.
#include "engine/base/Math.hpp"

#include <vector>

namespace engine {
class SceneObject;
}

class CellGround {
 public:
  enum class End { Near, Far };

  // One shape of ground at the end, in the model's own axes.
  struct Strip {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    engine::Vector4 color{1.0f};
  };

  // Sorted, so that two ends with the same shapes compare equal whatever
  // order their models list them in.
  static std::vector<Strip> AtEnd(const engine::SceneObject& model, End end);
  static bool Same(const std::vector<Strip>& a, const std::vector<Strip>& b);
};
