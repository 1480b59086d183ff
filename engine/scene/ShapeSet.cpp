/*
 * Keeps live shapes in a dense array, each shape storing its own index, so that adding and
 * removing take constant time.
 */
#include "engine/scene/ShapeSet.hpp"

#include "engine/scene/ShapeRenderer.hpp"

namespace engine {

void ShapeSet::Add(ShapeRenderer& shape) {
  shape.setIndex_ = shapes_.size();
  shapes_.push_back(&shape);
}

void ShapeSet::Remove(ShapeRenderer& shape) {
  const std::size_t i = shape.setIndex_;
  if (i >= shapes_.size() || shapes_[i] != &shape) return;
  // Removing B from [A, B, C] gives [A, C], with C's index changed from 2 to 1.
  shapes_[i] = shapes_.back();
  shapes_[i]->setIndex_ = i;
  shapes_.pop_back();
  shape.setIndex_ = ShapeRenderer::kNotListed;
}

}  // namespace engine
