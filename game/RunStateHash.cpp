/*
 * Condenses the live run into an array of 64-bit values, so that two plays of a run can be
 * compared. Take reads the shared TempData, the random generator's state and GameManager's cells
 * as they are at the moment of the call. Results are comparable only when taken at the same point
 * of the same frame.
 */
#include "game/RunStateHash.hpp"

#include "core/TempData.hpp"
#include "engine/base/Fnv1a.hpp"
#include "engine/base/Random.hpp"
#include "track/GameManager.hpp"
#include "track/KitTile.hpp"
#include "track/stCell.hpp"

#include <cstring>
#include <string_view>

namespace {

// Floats by their bits, so equal states hash equal on every platform.
class Fnv {
 public:
  void Bytes(std::string_view bytes) { h_.Bytes(bytes); }
  void U64(std::uint64_t v) { h_.U64(v); }
  void Float(float f) {
    std::uint32_t bits;
    // Copying the bits avoids rounding; even 0.0 and -0.0 go in as different bits.
    std::memcpy(&bits, &f, sizeof bits);
    U64(bits);
  }
  void Vec(const engine::Vector3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  std::uint64_t value() const { return h_.value(); }

 private:
  engine::Fnv1a64 h_;
};

template <typename... Floats>
std::uint64_t HashOf(Floats... values) {
  Fnv h;
  (h.Float(values), ...);
  return h.value();
}

}  // namespace

std::array<std::uint64_t, kStateFields> RunStateHash::Take() {
  std::array<std::uint64_t, kStateFields> f{};
  Fnv rider;
  rider.Vec(TempData::PlayerPosition);
  rider.Float(TempData::PlayerTimer);
  f[0] = rider.value();
  f[1] = HashOf(TempData::PlayerRunSpeed);
  f[2] = HashOf(TempData::ScoreThisRun);
  // Distance and coins are stored as plain numbers, not hashes.
  f[3] = static_cast<std::uint64_t>(TempData::DistanceThisRun);
  f[4] = static_cast<std::uint64_t>(TempData::CoinsCollectedOnRun);
  f[5] = engine::Random::State();
  Fnv cells;
  // Cells are hashed in list order; without a GameManager the field is the hash of no input.
  if (const GameManager* gm = GameManager::Instance()) {
    for (const auto& cell : gm->m_cells) {
      cells.Bytes(cell->TileDefinition ? std::string_view(cell->TileDefinition->Name)
                                       : std::string_view("-"));
      cells.Vec(cell->CellPosition);
      cells.U64(static_cast<std::uint64_t>(cell->CellSubTheme));
      cells.U64(cell->m_ObstacleList.size());
      cells.U64(cell->m_Coins.size());
    }
  }
  f[6] = cells.value();
  return f;
}
