// What a ride leaves behind: its record for the run summary, and the run's
// totals in the saved data.
#include "core/TempData.hpp"
#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "services/KitUtility.hpp"
#include "world/PooledObject.hpp"

#include <algorithm>

void GamePlayer::SavePlayerData() {
  const int distance = TempData::DistanceThisRun;
  const int coins = TempData::CoinsCollectedOnRun;
  // A balance or a total at the top of the range stays there.
  SaveData::SetTotalDistance(KitUtility::AddSaturated(SaveData::TotalDistance(), distance));
  SaveData::SetTotalCoins(KitUtility::AddSaturated(SaveData::TotalCoins(), coins));
  SaveData::SetMostCoins(std::max(SaveData::MostCoins(), coins));
  SaveData::SetFurthestDistance(std::max(SaveData::FurthestDistance(), distance));
  SaveData::SetCoins(KitUtility::AddSaturated(SaveData::Coins(), coins));
  if (SaveData::BestScore() < TempData::ScoreThisRun) {
    SaveData::SetBestScore(TempData::ScoreThisRun);
    TempData::HitHighscore = true;
    TempData::BestScore = KitUtility::TruncateFloatToInt(TempData::ScoreThisRun);
  }
}

void GamePlayer::RecordRideEnd(RunEndReason reason, engine::SceneObject* hitObject) {
  m_RideEnd.reason = reason;
  m_RideEnd.obstacle.clear();
  if (hitObject) {
    // The obstacle is the pooled object the hit collider belongs to.
    const engine::SceneObject* named = hitObject;
    for (const engine::Transform* t = &hitObject->transform(); t; t = t->parent()) {
      if (t->sceneObject().GetComponent<PooledObject>()) {
        named = &t->sceneObject();
        break;
      }
    }
    m_RideEnd.obstacle = named->name();
  }
  RideRecord ride;
  ride.distance = TempData::DistanceThisRun;
  ride.score = TempData::ScoreThisRun;
  ride.coins = TempData::CoinsCollectedOnRun;
  ride.end = m_RideEnd;
  ride.revives = TempData::BoughtResurrectionsThisRun + TempData::FreeResurrectionsThisRun;
  m_Rides.push_back(ride);
}
