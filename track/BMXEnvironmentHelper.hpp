#pragma once
#include "core/GameEnums.hpp"
#include "track/BMXEnvironmentManager.hpp"

class stCell;

// Which scenery model a new cell gets, from TempData's current tag and
// sub-theme at the time of the call. Every answer is null unless the tag is
// Utah, the environment is loaded and the model resolved. The cell and
// nextIsStraight are taken for the callers' sake and change nothing.
class BMXEnvironmentHelper {
 public:
  using Model = BMXEnvironmentAssetData::Model;

  static Model GetStartTile(const stCell* cell);
  static Model GetRandomStraightTile(const stCell* cell, bool nextIsStraight);
  static Model GetRandomCrossroadTile(const stCell* cell, bool nextIsStraight);
  // From the current sub-theme into newTheme; null for a theme into itself,
  // the tutorial into City1, and Default or Tutorial as the target.
  static Model GetTransition(const stCell* cell, enCellSubTheme newTheme);
};
