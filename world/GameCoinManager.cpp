/*
 * Lends coins out of two pools and takes them back. A coin sits either in an inactive list or in
 * the matching on-track list: Spawn moves it one way, DestroyCoin the other, and isShiny decides
 * which pair is used. MakeCoin adds new coins to the inactive side only. OnUpdate prepares one
 * rotation and parent frame that SpinCoins then applies to the lists it is given, so it has to run
 * first in a frame. Ring holders are pooled in the same way.
 */
#include "world/GameCoinManager.hpp"

#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "world/Coin.hpp"

#include <algorithm>
#include <string>

namespace {

// The start-up fill; reserving it means a run spends no time growing the lists.
constexpr std::size_t kOrdinaryCoins = 200;
constexpr std::size_t kShinyCoins = 100;

bool Contains(const std::vector<Coin*>& list, const Coin* coin) {
  return std::find(list.begin(), list.end(), coin) != list.end();
}

// Erases the first match and keeps the order of the rest; a coin that is not listed changes
// nothing.
void Remove(std::vector<Coin*>& list, const Coin* coin) {
  auto it = std::find(list.begin(), list.end(), coin);
  if (it != list.end()) list.erase(it);
}

std::shared_ptr<const engine::Template> LoadNamedTemplate(const engine::JsonValue& value) {
  const std::string path = value.AsString();
  if (path.empty()) return nullptr;
  return engine::Resources::LoadTemplate(path);
}

}  // namespace

GameCoinManager::GameCoinManager(const GameCoinManager& other)
    : ComponentOf(other), CoinTemplate(other.CoinTemplate), SpecialCoinTemplate(other.SpecialCoinTemplate) {}

void GameCoinManager::Configure(const engine::JsonValue& json) {
  // A path that is empty or yields no template leaves the current one in place.
  if (auto t = LoadNamedTemplate(json["CoinTemplate"])) CoinTemplate = std::move(t);
  if (auto t = LoadNamedTemplate(json["SpecialCoinTemplate"])) SpecialCoinTemplate = std::move(t);
}

void GameCoinManager::Awake() {
  m_Instance = this;
  Coins.reserve(kOrdinaryCoins);
  InactiveCoins.reserve(kOrdinaryCoins);
  SpecialCoins.reserve(kShinyCoins);
  InactiveSpecialCoins.reserve(kShinyCoins);
}

void GameCoinManager::OnDestroy() {
  // If another manager has woken since, the pointer is no longer ours and must survive our end.
  if (m_Instance == this) m_Instance = nullptr;
}

Coin& GameCoinManager::MakeCoin(bool shiny) {
  const std::shared_ptr<const engine::Template>& tmpl = shiny ? SpecialCoinTemplate : CoinTemplate;
  engine::SceneObject* object = nullptr;
  if (tmpl) {
    object = &scene().Instantiate(*tmpl, &transform());
  } else {
    // An invisible coin still counts and can still be picked up, which is
    // better than a run without coins.
    if (!loggedMissingTemplate_) {
      loggedMissingTemplate_ = true;
      engine::Log::Warning("GameCoinManager: no {} template; coins are made without a model",
                           shiny ? "special coin" : "coin");
    }
    object = &scene().CreateObject(shiny ? "ShinyCoin" : "Coin", &transform());
  }
  Coin& coin = object->AddComponent<Coin>();
  coin.CacheReferences();
  // DestroyCoin picks the pool by this flag, so it must not change while the coin is in use.
  coin.isShiny = shiny;
  coin.Reset();
  (shiny ? InactiveSpecialCoins : InactiveCoins).push_back(&coin);
  return coin;
}

void GameCoinManager::CreateCoins(int count) {
  for (int i = 0; i < count; ++i) MakeCoin(false);
}

void GameCoinManager::CreateSpecialCoins(int count) {
  for (int i = 0; i < count; ++i) MakeCoin(true);
}

Coin* GameCoinManager::Spawn(bool shiny, const engine::Vector3& position, engine::SceneObject* parentObject) {
  std::vector<Coin*>& inactive = shiny ? InactiveSpecialCoins : InactiveCoins;
  std::vector<Coin*>& onTrack = shiny ? SpecialCoins : Coins;
  // The pools never run dry: an empty one grows by exactly the coin needed.
  while (inactive.empty()) MakeCoin(shiny);
  // Taken from the front while returned coins join at the back, so the coin given back last waits
  // longest before it is used again.
  Coin* coin = inactive.front();
  inactive.erase(inactive.begin());
  // The number passed is how many coins of this kind are already out, which is the slot push_back
  // gives this one: 7 when seven are out. Later removals shift the list, so it holds only for the
  // moment of spawning.
  coin->Activate(position, parentObject, static_cast<int>(onTrack.size()));
  // Clears what the coin's last use left behind; callers that want other values set them after
  // spawning.
  coin->MonetaryValue = 1;
  coin->FromCurve = false;
  onTrack.push_back(coin);
  return coin;
}

Coin* GameCoinManager::SpawnCoin(const engine::Vector3& position) { return Spawn(false, position, nullptr); }

Coin* GameCoinManager::SpawnCoin(const engine::Vector3& position, engine::SceneObject* parentObject) {
  return Spawn(false, position, parentObject);
}

Coin* GameCoinManager::SpawnSpecialCoin(const engine::Vector3& position) {
  return Spawn(true, position, nullptr);
}

void GameCoinManager::DestroyCoin(Coin* coin) { DestroyCoin(coin, CoinDestroyReason::DEFAULT); }

void GameCoinManager::DestroyCoin(Coin* coin, CoinDestroyReason reason) {
  if (!coin) return;
  // A coin listed twice in a pool would be handed out to two places at once, so a second return
  // stops here. The search is linear in the pool sizes.
  if (Contains(InactiveCoins, coin) || Contains(InactiveSpecialCoins, coin)) {
    engine::Log::Warning("Inactive coins already has this coin!");
    return;
  }
  coin->Deactivate(reason);
  // A ring's coin comes home from its holder, so the ring can tell that a
  // coin handed out again is no longer its own.
  if (coin->m_ObjectTransform && coin->m_ObjectTransform->parent() != &transform()) {
    coin->m_ObjectTransform->SetParent(&transform());
  }
  if (coin->isShiny) {
    InactiveSpecialCoins.push_back(coin);
    Remove(SpecialCoins, coin);
  } else {
    InactiveCoins.push_back(coin);
    Remove(Coins, coin);
  }
}

void GameCoinManager::RecycleCoin(Coin* coin, CoinDestroyReason reason) {
  // Static, so callers need no manager at hand; without a live instance the call does nothing.
  if (m_Instance) m_Instance->DestroyCoin(coin, reason);
}

void GameCoinManager::SpinCoins(std::vector<Coin*>& coins) const {
  // Counts down, so the slots still to visit stay valid even if a coin leaves the list during its
  // update. Testing before the decrement lets the unsigned index stop at zero and skips an empty
  // list.
  for (std::size_t i = coins.size(); i-- > 0;) {
    if (coins[i]) coins[i]->UpdateCoin(spin_, frame_);
  }
}

void GameCoinManager::OnUpdate() {
  // At 180 degrees per second a frame of 0.02 s adds 3.6 degrees.
  rot += engine::Time::deltaTime * RotationSpeed;
  spin_ = engine::math::AngleAxis(rot, engine::math::Up);
  const engine::Transform& home = transform();
  // The inverse rotation and matrix are worked out once per frame here instead of once for every
  // coin.
  frame_ = Coin::ParentFrame{&home, glm::inverse(home.rotation()), home.worldToLocalMatrix()};
}

engine::SceneObject& GameCoinManager::TakeRingHolder(const engine::Vector3& position) {
  engine::SceneObject* holder = nullptr;
  if (!freeRingHolders_.empty()) {
    holder = freeRingHolders_.back();
    freeRingHolders_.pop_back();
    holder->SetActive(true);
  } else {
    holder = &scene().CreateObject("Coin Ring", &transform());
  }
  engine::Transform& t = holder->transform();
  t.SetPosition(position);
  // A reused holder still has the turn its last ring gave it.
  t.SetRotation(engine::math::Identity());
  return *holder;
}

// Give each holder back once and without coins: it goes straight onto the free list, with no check
// for a repeat.
void GameCoinManager::ReturnRingHolder(engine::SceneObject& holder) {
  holder.SetActive(false);
  if (holder.transform().parent() != &transform()) holder.transform().SetParent(&transform());
  freeRingHolders_.push_back(&holder);
}
