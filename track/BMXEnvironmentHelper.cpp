/*
 * Answers which scenery template a cell gets in two steps: a record is picked from the static
 * theme sets by the current sub-theme, then ModelOf asks that record for its template. Nothing is
 * cached, so each call follows TempData as it stands. Until BMXEnvironmentManager::LoadEnvironment
 * has built and loaded the sets, the answers are null.
 */
#include "track/BMXEnvironmentHelper.hpp"

#include "core/TempData.hpp"
#include "engine/base/Random.hpp"
#include "track/BMXEnvironmentSet.hpp"

namespace {

using Record = std::optional<BMXEnvironmentAssetData>;

const BMXEnvironmentThemeSet& CurrentSet() { return BMXEnvironmentSet::ForTheme(TempData::CurrentSubTheme); }

// A null record gives null silently; a record without a template also gives null, but ObjectData
// reports it.
BMXEnvironmentHelper::Model ModelOf(const BMXEnvironmentAssetData* record) {
  return record ? record->ObjectData() : nullptr;
}

BMXEnvironmentHelper::Model ModelOf(const Record& record) { return ModelOf(record ? &*record : nullptr); }

template <std::size_t N>
BMXEnvironmentHelper::Model Draw(const std::array<const BMXEnvironmentAssetData*, N>& tiles) {
  // Relies on the integer Range leaving out its upper bound: with N = 1, as in both tile arrays,
  // index 0 must be the sole result.
  return ModelOf(tiles[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(N)))]);
}

bool InUtah() { return TempData::CurrentTag == enCellTag::Utah; }

}  // namespace

BMXEnvironmentHelper::Model BMXEnvironmentHelper::GetStartTile(const stCell* /*cell*/) {
  if (!InUtah()) return nullptr;
  // Only the ice and desert themes have start tiles of their own.
  switch (TempData::CurrentSubTheme) {
    case enCellSubTheme::Park1:
      return ModelOf(BMXEnvironmentSet::Park1.StartTile);
    case enCellSubTheme::City2:
      return ModelOf(BMXEnvironmentSet::City2.StartTile);
    // Also serves the tutorial, whose own StartTile record is empty.
    default:
      return ModelOf(BMXEnvironmentSet::City1.StartTile);
  }
}

BMXEnvironmentHelper::Model BMXEnvironmentHelper::GetRandomStraightTile(const stCell* /*cell*/,
                                                                        bool /*nextIsStraight*/) {
  if (!InUtah()) return nullptr;
  return Draw(CurrentSet().StraightTiles);
}

BMXEnvironmentHelper::Model BMXEnvironmentHelper::GetRandomCrossroadTile(const stCell* /*cell*/,
                                                                         bool /*nextIsStraight*/) {
  if (!InUtah()) return nullptr;
  return Draw(CurrentSet().CrossroadTiles);
}

BMXEnvironmentHelper::Model BMXEnvironmentHelper::GetTransition(const stCell* /*cell*/,
                                                                enCellSubTheme newTheme) {
  if (!InUtah()) return nullptr;
  const auto from = static_cast<int>(TempData::CurrentSubTheme);
  // ForTheme sends unknown values to City1, so without this check an out-of-range sub-theme would
  // be given City1's transitions.
  if (from < static_cast<int>(enCellSubTheme::Default) || from > static_cast<int>(enCellSubTheme::Tutorial)) {
    return nullptr;
  }
  // A set has no transition into its own theme (nor the tutorial's into
  // City1), so those pairs answer null from the empty records.
  return ModelOf(BMXEnvironmentSet::TransitionInto(CurrentSet(), newTheme));
}
