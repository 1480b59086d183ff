/*
 * Applies what the rider picks up and runs the clocks that follow from it. The collision code
 * calls the coin, ring and item checks for each sample point of the frame's path, then
 * UpdatePowerups once with the frame time. Pickups write to the shared TempData: items fill a
 * gauge, a full gauge starts the coin sprint, and the sprint's remaining time lets CreateCoinRings
 * place rings ahead. The super boost runs apart from this, as a routine that counts down over many
 * frames and hands the rider back to normal riding.
 */
#include "player/PlayerPowerups.hpp"

#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Transform.hpp"
#include "persistence/SaveData.hpp"
#include "player/PowerupHooks.hpp"
#include "services/GameHaptics.hpp"
#include "track/GameManager.hpp"
#include "track/TrkSegmentManager.hpp"
#include "track/stCell.hpp"
#include "world/Coin.hpp"
#include "world/CoinCircleGenerator.hpp"
#include "world/GameCoinManager.hpp"
#include "world/KitManagedObject.hpp"

#include "engine/base/Format.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Compares each axis by itself, so the reach is a box of half-sizes and not a sphere; a point
// exactly on the edge is inside.
bool Within(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& reach) {
  return std::fabs(a.x - b.x) <= reach.x && std::fabs(a.y - b.y) <= reach.y &&
         std::fabs(a.z - b.z) <= reach.z;
}

bool Within(const engine::Vector3& a, const engine::Vector3& b, float reach) {
  return Within(a, b, engine::Vector3(reach));
}

// Timed sequences count only while the game is not paused and stop once the
// run is left for a menu.
bool GameIsPaused() { return TempData::IsPaused || TempData::GameState == GameState::Pause; }
// A pause still counts as being in the run, so it holds a countdown without ending it.
bool GameIsInRun() {
  return TempData::GameState == GameState::Playing || TempData::GameState == GameState::Pause;
}

// The three lanes; a step of -1, 0 or +1 from the last ring's lane.
float RingLane(float previousLane, float draw) {
  // The draw comes from -1.5 to 1.5, which the limits at -0.5 and 0.5 cut into three equal parts.
  // From the middle lane, a draw of 0.7 gives step 1 and s = 1, hence the lane at +kLane; a draw
  // of 0.2 stays at 0.
  const float step = draw < -0.5f ? -1.0f : (draw > 0.5f ? 1.0f : 0.0f);
  const float s = previousLane + step;
  if (s >= 1.0f) return PlayerPowerups::kLane;
  if (s <= -1.0f) return -PlayerPowerups::kLane;
  return 0.0f;
}

}  // namespace

void PlayerPowerups::Start(MagnetController* magnet, IPowerupMaterial* material) {
  magnetController = magnet;
  spcialMaterial = material;
  CanDoubleJump = false;
}

// ---- Coins ----

void PlayerPowerups::UpdateCoins(const engine::Vector3& playerPosition) {
  // The neighbouring cells are checked too, since a coin within reach may belong to the cell just
  // left or the one about to be entered.
  stCell* current = TempData::PlayerCurrentCell;
  if (!current) return;
  CheckCoins(playerPosition, current->Previous());
  CheckCoins(playerPosition, current);
  CheckCoins(playerPosition, current->GetNextCell());
}

void PlayerPowerups::CheckCoins(const engine::Vector3& p, stCell* cell) {
  if (!cell) return;
  const bool magnet = TempData::MagnetTimeRemaining > 0.0f;
  // With no rider linked, the grounded rule applies.
  const bool grounded = links_.rider ? links_.rider->IsOnGround() : true;
  // Last to first: a pickup takes the coin out of the list.
  for (std::size_t i = cell->m_Coins.size(); i-- > 0;) {
    Coin* coin = cell->m_Coins[i];
    if (!coin || !coin->IsActive) continue;
    // On the ground, a coin lower than the sample point is not taken; in the air, height matters
    // only through the reach.
    if (Within(p, coin->Position, kCoinReach) && (!grounded || p.y <= coin->Position.y)) {
      PickUpCoin(*cell, i);
      continue;
    }
    if (magnet && Within(p, coin->Position, kMagnetReach)) {
      // Straight at the sample point, never past it.
      engine::Transform& t = coin->transform();
      const engine::Vector3 toPlayer = p - coin->Position;
      const float distance = glm::length(toPlayer);
      const float step = kMagnetSpeed * engine::Time::deltaTime;
      // When the step covers the distance, the coin lands exactly on the point. This also keeps a
      // distance of 0 out of the division. The pickup test came earlier in the loop, so a coin
      // pulled into reach is collected by a later check.
      const engine::Vector3 moved = distance <= step ? p : coin->Position + toPlayer * (step / distance);
      t.SetPosition(moved);
      coin->UpdatePosition(t.position());
    }
  }
}

void PlayerPowerups::PickUpCoin(stCell& cell, std::size_t index) {
  Coin* coin = cell.m_Coins[index];
  TempData::AddCoinsToRun(coin->MonetaryValue, coin->isShiny);
  if (coinDisplay_) coinDisplay_->UpdateCoinDisplay();
  // Within the string's own room: no allocation for any count a run reaches.
  const fmt::format_int text(TempData::CoinsCollectedOnRun);
  TempData::CoinHUDString.assign(text.data(), text.size());
  TempData::ScoreThisRun += static_cast<float>(TempData::InnerScoreMultiplier * kCoinScore);

  // Erasing removes only the pointer from the cell, so the coin can still be read for its sound.
  // It must leave the list before it is given back, or the cell would go on pointing at a recycled
  // coin.
  cell.m_Coins.erase(cell.m_Coins.begin() + static_cast<std::ptrdiff_t>(index));
  if (coinSound_) coinSound_->PlayCoin(coin->FromCurve);
  if (links_.coinManager) {
    links_.coinManager->DestroyCoin(coin, CoinDestroyReason::PLAYER_PICKUP);
  } else {
    GameCoinManager::RecycleCoin(coin, CoinDestroyReason::PLAYER_PICKUP);
  }
  if (links_.rider) links_.rider->EmitCoinParticle();
}

// ---- Rings ----

void PlayerPowerups::UpdateCoinRings(const engine::Vector3& playerPosition) {
  stCell* cell = TempData::PlayerCurrentCell;
  // Covers the current cell and the two after it, which includes the cell two ahead where
  // CreateCoinRings puts new rings.
  for (int i = 0; i < 3 && cell; ++i) {
    UpdateCoinRingsForCell(playerPosition, cell);
    cell = cell->GetNextCell();
  }
}

void PlayerPowerups::UpdateCoinRingsForCell(const engine::Vector3& p, stCell* cell) {
  if (!cell) return;
  const bool magnet = TempData::MagnetTimeRemaining > 0.0f;
  for (const std::unique_ptr<CoinCircleGenerator>& ringPtr : cell->m_CoinCircles) {
    CoinCircleGenerator* ring = ringPtr.get();
    if (!ring || !ring->active) continue;
    const engine::Vector3 at = ring->GetRingPos();
    // The magnet is tested first: while it runs, a ring inside its reach goes to ApplyMagnet and
    // does not get to the contact branch in that call.
    if (magnet && Within(p, at, kMagnetReach)) {
      ring->ApplyMagnet(p);
    } else if (Within(p, at, kRingReach)) {
      if (!ring->collected) {
        GameCoinManager* manager = links_.coinManager ? links_.coinManager : GameCoinManager::Instance();
        ring->CollectAllCoins(manager);
      }
      if (links_.rider) links_.rider->EmitCoinParticle();
    }
  }
}

// ---- Water and fire ----

void PlayerPowerups::UpdatePowerUpCollisions(const engine::Vector3& p) {
  stCell* cell = TempData::PlayerCurrentCell;
  if (!cell) return;
  std::vector<GoodBadObject>& items = cell->goodBadObjects;
  // Walking backwards keeps the remaining indices valid when an item is erased, and the test
  // before the decrement lets an empty list fall straight through.
  for (std::size_t i = items.size(); i-- > 0;) {
    GoodBadObject& item = items[i];
    // An item without its model has nothing to touch.
    if (!item.mesh || !Within(p, item.mesh->transform().position(), kItemReach)) continue;
    if (item.type == GoodBadType::Water) {
      TempData::AddGoodBadItems(kWaterGauge);
    } else if (item.type == GoodBadType::Fire) {
      TempData::AddGoodBadItems(kFireGauge);
    }
    // Counts items of other types as well, though they leave the gauge unchanged.
    TempData::PowerupsCollected += 1;
    // Release has to come before the erase, because the reference no longer names this item
    // afterwards.
    item.Release();
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---- Coin sprint and timers ----

void PlayerPowerups::UpdatePowerups(float dT) {
  // The call that starts a sprint does not also count it down, so the first frame keeps the full
  // time.
  if (TempData::GoodBadCount >= TempData::CoinSprintValue && !TempData::CoinSprintEnabled) {
    StartCoinSprint();
  } else if (TempData::CoinSprintEnabled) {
    TempData::CoinSprintTime -= dT;
    if (TempData::CoinSprintTime <= kSprintEnd) EndCoinSprint();
  }
  UpdateTimers(dT);
}

// A saved level outside the table is pulled to the nearest end, so the index always fits; the
// warning is logged once rather than at each sprint.
float PlayerPowerups::CoinSprintSeconds() {
  const int level = SaveData::CoinBoost();
  constexpr int last = static_cast<int>(SaveData::CoinBoostTimes.size()) - 1;
  if ((level < 0 || level > last) && !loggedBadBoostLevel_) {
    loggedBadBoostLevel_ = true;
    engine::Log::Warning("PlayerPowerups: coin-boost level {} is outside 0..{}; using the nearest", level,
                         last);
  }
  const int clamped = level < 0 ? 0 : (level > last ? last : level);
  return SaveData::CoinBoostTimes[static_cast<std::size_t>(clamped)];
}

void PlayerPowerups::StartCoinSprint() {
  TempData::CoinSprintEnabled = true;
  GameHaptics::CoinSprint();
  if (TempData::CurrentSubTheme == enCellSubTheme::Tutorial) {
    TempData::CurrentSubTheme = enCellSubTheme::Default;
  }
  if (links_.gameManager) links_.gameManager->ShowSpecialObject();
  // Each sprint raises the gauge needed for the next, up to kSprintValueMax. The outer test leaves
  // a value already at or above the maximum untouched, where min alone could lower it.
  if (TempData::CoinSprintValue < kSprintValueMax) {
    TempData::CoinSprintValue = std::min(TempData::CoinSprintValue + kSprintValueStep, kSprintValueMax);
  }
  TempData::CoinSprintTime = CoinSprintSeconds();
}

void PlayerPowerups::EndCoinSprint() {
  TempData::CoinSprint = 0;
  // The gauge has to be emptied along with the flag; if it stayed full, the next UpdatePowerups
  // would start another sprint at once.
  TempData::GoodBadCount = 0;
  TempData::CoinSprintEnabled = false;
  // Read before the save is changed, because DestroyAndCreate below still needs to know whether
  // this sprint was the one that finished the tutorial.
  const bool tutorialEnds = !SaveData::CompletedTutorial();
  if (tutorialEnds) {
    TempData::CurrentSubTheme = enCellSubTheme::Default;
    SaveData::SetCompletedTutorial(true);
    TempData::ShowEndTutorial = true;
  }
  TrkSegmentManager::timeSinceTransition = 0.0f;
  if (links_.gameManager) links_.gameManager->DestroyAndCreate(tutorialEnds, true);
}

void PlayerPowerups::UpdateTimers(float dT) {
  // The cooldown is set in the call where the time runs out and starts to fall in the next one; it
  // does not run while the rider is invincible.
  if (TempData::InvincibilityTimeRemaining > 0.0f) {
    TempData::InvincibilityTimeRemaining -= dT;
    const float left = TempData::InvincibilityTimeRemaining;
    if (left <= 0.0f) {
      if (spcialMaterial) spcialMaterial->SetFloat("_Alpha", 0.0f);
      TempData::InvincibilityCooldown = kInvincibilityCooldown;
    } else if (left < 1.0f && spcialMaterial) {
      // Off and on every eighth of a second through the last one.
      const int eighths = static_cast<int>(left / kFlickerStep);
      spcialMaterial->SetFloat("_Alpha", eighths % 2 == 0 ? 1.0f : 0.0f);
    }
  } else if (TempData::InvincibilityCooldown > 0.0f) {
    TempData::InvincibilityCooldown -= dT;
  }

  if (TempData::SprintTimeRemaining > 0.0f) TempData::SprintTimeRemaining -= dT;

  // The multiplier falls back one call after its time is used up: 0.01 s left with a dT of 0.016
  // becomes -0.006, and the next call sets it to 1. Readers of these timers must therefore test
  // for above 0, not for exactly 0.
  if (TempData::CoinMultiplierTimeRemaining > 0.0f) {
    TempData::CoinMultiplierTimeRemaining -= dT;
  } else {
    TempData::CoinMultiplier = 1;
  }

  if (TempData::ScoreMultiplierTimeRemaining > 0.0f) {
    TempData::ScoreMultiplierTimeRemaining -= dT;
  } else if (TempData::InnerScoreMultiplier > 1) {
    TempData::InnerScoreMultiplier = 1;
  }

  if (TempData::DoubleJumpTimeRemaining > 0.0f) {
    TempData::DoubleJumpTimeRemaining -= dT;
  } else {
    // Runs in every call without time left, so the permission lasts only if
    // DoubleJumpTimeRemaining is set with it.
    CanDoubleJump = false;
  }

  // A magnet or a boost would otherwise last for the rest of the run once
  // something starts one.
  if (TempData::MagnetTimeRemaining > 0.0f) TempData::MagnetTimeRemaining -= dT;
  if (TempData::BoostTimeRemaining > 0.0f) TempData::BoostTimeRemaining -= dT;
}

// ---- Ring spawning ----

void PlayerPowerups::CreateCoinRings() {
  if (TempData::CoinSprintTime <= 0.0f) return;
  if (links_.rider && links_.rider->currentPlayerState() == PlayerState::Dead) return;

  timeSinceLastCoin += engine::Time::deltaTime;
  if (timeSinceLastCoin <= kRingSpawnTime) return;
  // Reset before the cells are checked, so a skipped ring waits a full interval instead of being
  // retried each frame.
  timeSinceLastCoin = 0.0f;

  stCell* current = TempData::PlayerCurrentCell;
  if (!current || !current->TileDefinition) return;
  stCell* next = current->GetNextCell();
  stCell* target = next ? next->GetNextCell() : nullptr;
  GameCoinManager* manager = links_.coinManager ? links_.coinManager : GameCoinManager::Instance();
  // Without a cell to hold it the ring is skipped, and the next one keeps to
  // the last ring that was made.
  if (!target || !manager) return;

  const float lane = RingLane(prevLane, engine::Random::Range(-1.5f, 1.5f));
  // Only draws below 1 out of 0 to 3, a third of the range, place the ring high.
  const float height = engine::Random::Range(0.0f, 3.0f) < 1.0f ? kRingHighY : kRingLowY;
  float depth = TempData::PlayerPosition.z + kRingAhead;
  if (TempData::PlayerRunSpeed > kRingFastSpeed) depth += kRingAheadFast;

  auto ring = std::make_unique<CoinCircleGenerator>(30, 5.0f, 0.5f);
  // The ring is handed the target cell's own coin list, and the cell then takes ownership of the
  // ring, so both hang on that cell.
  ring->OnStart(&target->m_Coins, manager, kRingCoins, engine::Vector3(lane, height, depth));
  target->m_CoinCircles.push_back(std::move(ring));
  prevLane = lane;
}

// ---- Super boost ----

void PlayerPowerups::CheckSuperBoost() {
  if (!TempData::IsSuperBoosting) return;
  // Taken down before anything else, so a request is handled once, and one made in an unsuitable
  // state is dropped rather than kept for later.
  TempData::IsSuperBoosting = false;
  if (TempData::SuperBoostLevel != 1) {
    // Any level but 1 only adds time. A countdown already running sees it, because it works on
    // this same variable.
    TempData::SuperBoostTime += kSuperBoostExtra;
    return;
  }
  const PlayerState state = links_.rider ? links_.rider->currentPlayerState() : PlayerState::Running;
  // A crashing or rocketing rider cannot take off.
  if (state != PlayerState::Running && state != PlayerState::SuperBoost) return;
  if (links_.rider) {
    links_.rider->SetCurrentPlayerState(PlayerState::SuperBoost);
    links_.rider->OnSuperBoostStarted();
  }
  // Must be set before the routine starts, since the countdown reads it as its remaining time.
  TempData::SuperBoostTime = kSuperBoostTime;
  // One countdown at a time, or the boost would drain twice as fast.
  routines_.Stop(m_SuperBoost);
  m_SuperBoost = routines_.Start(EndSuperBoost());
}

// Counts down in two stages: at kSuperBoostLanding the rider is told to resume riding, and at 0
// the state returns to Running. Paused frames cost no time. Leaving the run ends the routine
// without touching the rider's state. Time added during the second stage lengthens that stage and
// does not bring back the first.
engine::Routine PlayerPowerups::EndSuperBoost() {
  float& left = TempData::SuperBoostTime;
  while (left > kSuperBoostLanding) {
    if (!GameIsPaused()) left -= engine::Time::deltaTime;
    // Moves on to the landing in the same frame instead of waiting for one more.
    if (left <= kSuperBoostLanding) break;
    co_await engine::NextFrame{};
    if (!GameIsInRun()) co_return;
  }
  IPowerupsRider* rider = links_.rider;
  // The state is asked again because the rider may have crashed during the frames waited.
  if (rider && rider->currentPlayerState() == PlayerState::SuperBoost) {
    rider->OnSuperBoostRidingResumes();
  }
  while (left > 0.0f) {
    co_await engine::NextFrame{};
    if (!GameIsInRun()) co_return;
    if (!GameIsPaused()) left -= engine::Time::deltaTime;
  }
  // A rider that crashed meanwhile stays down.
  if (rider && rider->currentPlayerState() == PlayerState::SuperBoost) {
    rider->SetCurrentPlayerState(PlayerState::Running);
  }
}
