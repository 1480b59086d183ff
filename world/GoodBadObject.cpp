/*
 * Returns the borrowed model, then clears the pointer so a repeat does nothing.
 */
#include "world/GoodBadObject.hpp"

#include "world/PoolingManager.hpp"

void GoodBadObject::Release() {
  if (!mesh) return;
  PoolingManager::Recycle(mesh);
  mesh = nullptr;
}
