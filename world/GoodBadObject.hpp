#pragma once
#include "core/GameEnums.hpp"

class KitManagedObject;

// A water or fire item on a tile: the pooled model and what it does when
// taken. The pool owns the model; the item only borrows it.
class GoodBadObject {
 public:
  KitManagedObject* mesh = nullptr;
  GoodBadType type = GoodBadType::Water;

  GoodBadObject(KitManagedObject* mesh_, GoodBadType type_) : mesh(mesh_), type(type_) {}

  // Gives the model back to the pool; safe to call again.
  void Release();
};
