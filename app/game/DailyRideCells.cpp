#include "DailyRideCells.hpp"

#include "core/DailyRide.hpp"
#include "core/GameEnums.hpp"
#include "core/TempData.hpp"
#include "track/KitTile.hpp"
#include "track/stCell.hpp"

void DailyRideCells::AfterFrame() {
  if (over_ || cells_.size() >= kCells) return;
  const GameState state = TempData::GameState;
  const bool inRun = state == GameState::Playing || state == GameState::Pause;
  if (!riding_) {
    if (!inRun || !DailyRide::DayOfRun()) return;
    riding_ = true;
  }
  // The first crash ends it: what a revive or the day's ride again draws
  // next depends on the ride so far, not on the day alone.
  if (!inRun) {
    over_ = true;
    return;
  }
  const stCell* cell = TempData::PlayerCurrentCell;
  if (!cell || cell == last_) return;
  last_ = cell;
  cells_.push_back((cell->TileDefinition ? cell->TileDefinition->Name : std::string("-")) + " / " +
                   ToString(cell->CellType) + " / " + ToString(cell->CellSubTheme));
}

nlohmann::json DailyRideCells::ToJson() const { return cells_; }
