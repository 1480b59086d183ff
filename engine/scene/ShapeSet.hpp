#pragma once
// The shapes of a scene that are live (active and enabled), so that a
// renderer walks them directly instead of searching every object per frame.
#include "engine/scene/Scene.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class ShapeRenderer;

class ShapeSet final : public SceneExtension {
 public:
  explicit ShapeSet(Scene& /*scene*/) {}

  void Add(ShapeRenderer& shape);
  void Remove(ShapeRenderer& shape);

  const std::vector<ShapeRenderer*>& shapes() const { return shapes_; }

 private:
  // Unordered: removal swaps the last one into the gap.
  std::vector<ShapeRenderer*> shapes_;
};

}  // namespace engine
