#pragma once
#include <memory>

namespace engine {
class Template;
}  // namespace engine
class GameManager;
class stCell;

// Grows the track ahead of the player and recycles it behind, and rebuilds
// it from nothing when a run starts, a revive lands, a death rocket starts,
// a coin sprint ends or the sub-theme changes. Works on the game manager's
// cell list; every cell leads North, one CellSpacing after the other.
class TrackGrowth {
 public:
  explicit TrackGrowth(GameManager& manager) : gm_(manager) {}
  TrackGrowth(const TrackGrowth&) = delete;
  TrackGrowth& operator=(const TrackGrowth&) = delete;

  // A new track: start cell, (outside the tutorial) one empty straight, and
  // whatever the queue then fills in. The list should be empty.
  void CreateCells();
  // Refills the spawn queue, recycles cells the player has passed, appends
  // the queued tiles and populates the first cells. Every frame with false;
  // the rebuilds pass true, which appends without recycling.
  void CreateNewCellsIfNeeded(bool forceCreate);
  // Turns the whole queue into cells after `previous`; true when any was made.
  bool CreateNextCell(stCell* previous, int cellCount);
  // The scenery model for the cell's type in the current sub-theme. An area
  // transition draws the next sub-theme and rebuilds what lies after it.
  void CreateCellModel(stCell& cell);

  void DestroyAllCells();
  void RecreateCells();
  void RecycleCell(stCell& cell);
  // Drops the queue and every cell not yet populated (the player's cell
  // stays), then grows again.
  void ClearUninitilized();
  void CreateResurrectionCells();
  void DestroyAndCreate(bool endTutorial, bool fromCoinSprint);

 private:
  void Append(stCell* cell);
  int IndexOfPlayerCell() const;
  void ReleaseAt(int index);
  void PlaceModel(stCell& cell, const std::shared_ptr<const engine::Template>& model);

  GameManager& gm_;
};
