/*
 * Provides the built-in bare tile, made once on first use.
 */
#include "track/KitTile.hpp"

const KitTile& KitTile::StraightEmpty() {
  static const KitTile tile = [] {
    KitTile t;
    t.Name = "Straight empty";
    t.Type = enCellType::Run;
    return t;
  }();
  return tile;
}
