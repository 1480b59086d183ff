#include "CoinFixture.hpp"

#include "engine/scene/Resources.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/ShapeRenderer.hpp"
#include "track/GameManager.hpp"
#include "world/CoinComponents.hpp"

#include <string>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;

class GameCoinManagerTest : public CoinFixture {
 protected:
  static bool Has(const std::vector<Coin*>& list, const Coin* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
  }
};

TEST_F(GameCoinManagerTest, MadeCoinsWaitParkedUnderTheManager) {
  manager->CreateCoins(3);
  manager->CreateSpecialCoins(2);
  ASSERT_EQ(manager->InactiveCoins.size(), 3u);
  ASSERT_EQ(manager->InactiveSpecialCoins.size(), 2u);
  EXPECT_TRUE(manager->Coins.empty());
  EXPECT_TRUE(manager->SpecialCoins.empty());
  // One loop serves both pools; the list's address tells which kind of coin to expect.
  for (const auto* list : {&manager->InactiveCoins, &manager->InactiveSpecialCoins}) {
    for (Coin* c : *list) {
      EXPECT_EQ(c->isShiny, list == &manager->InactiveSpecialCoins);
      EXPECT_FALSE(c->IsActive);
      EXPECT_EQ(c->transform().parent(), &manager->transform());
      ExpectNear(c->transform().position(), Coin::kParkedPosition);
      EXPECT_EQ(c->m_ObjectTransform, &c->transform());
      EXPECT_NE(c->meshFilter, nullptr);
    }
  }
  EXPECT_EQ(manager->InactiveCoins[0]->sceneObject().name(), "TestCoin");
  EXPECT_EQ(manager->InactiveSpecialCoins[0]->sceneObject().name(), "TestShinyCoin");
}

TEST_F(GameCoinManagerTest, WarmPoolsHandOutTheSameCoinsWithoutNewObjects) {
  manager->CreateCoins(4);
  manager->CreateSpecialCoins(2);
  // Taken after the pools are filled. A round uses four ordinary coins and one shiny one, which
  // the pools of four and two can cover, so any new object is a coin that was not reused.
  const std::size_t made = scene.objectsCreated();

  std::vector<Coin*> out;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 4; ++i) out.push_back(manager->SpawnCoin(Vector3(0, 0.5f, float(i))));
    out.push_back(manager->SpawnSpecialCoin(Vector3(1, 1, 1)));
    for (Coin* c : out) manager->DestroyCoin(c, CoinDestroyReason::RECYCLING_TILE);
    out.clear();
  }
  EXPECT_EQ(scene.objectsCreated(), made);
  EXPECT_EQ(manager->InactiveCoins.size(), 4u);
  EXPECT_EQ(manager->InactiveSpecialCoins.size(), 2u);

  // Given back coins queue at the end: the next spawn takes the longest-waiting one.
  Coin* a = manager->SpawnCoin(Vector3(0));
  manager->DestroyCoin(a);
  // Three coins were already waiting when this one was queued behind them, so one of those comes
  // out.
  EXPECT_NE(manager->SpawnCoin(Vector3(0)), a);
}

TEST_F(GameCoinManagerTest, AnEmptyPoolGrowsByExactlyOneCoin) {
  manager->CreateCoins(1);
  Coin* first = manager->SpawnCoin(Vector3(0));
  const std::size_t made = scene.objectsCreated();
  Coin* second = manager->SpawnCoin(Vector3(1.5f, 0.5f, 10.0f));
  // The pool's single coin is already out, so this spawn has to build one, and just one.
  EXPECT_EQ(scene.objectsCreated(), made + 1);
  EXPECT_NE(second, first);
  EXPECT_TRUE(manager->InactiveCoins.empty());
  EXPECT_EQ(manager->Coins.size(), 2u);
  EXPECT_TRUE(second->IsActive);
  EXPECT_FALSE(second->isShiny);
  ExpectNear(second->Position, Vector3(1.5f, 0.5f, 10.0f));
  ExpectNear(second->transform().position(), second->Position);
  // A shiny spawn never takes from the ordinary pool.
  Coin* shiny = manager->SpawnSpecialCoin(Vector3(0));
  EXPECT_TRUE(shiny->isShiny);
  EXPECT_EQ(manager->SpecialCoins.size(), 1u);
  EXPECT_EQ(manager->Coins.size(), 2u);
}

TEST_F(GameCoinManagerTest, SpawningResetsTheValueAndTheArcFlag) {
  manager->CreateCoins(1);
  Coin* c = manager->SpawnCoin(Vector3(0));
  c->MonetaryValue = 5;
  c->FromCurve = true;
  manager->DestroyCoin(c);
  Coin* again = manager->SpawnCoin(Vector3(0));
  // With a pool of one, the same coin must come back; otherwise the checks below would say nothing
  // about a reset.
  ASSERT_EQ(again, c);
  EXPECT_EQ(again->MonetaryValue, 1);
  EXPECT_FALSE(again->FromCurve);
}

TEST_F(GameCoinManagerTest, EveryReasonParksTheCoinAndTwiceIsRefusedWithAWarning) {
  const CoinDestroyReason reasons[] = {CoinDestroyReason::DEFAULT, CoinDestroyReason::RECYCLING_TILE,
                                       CoinDestroyReason::PLAYER_PICKUP, CoinDestroyReason::DELETE_ALL};
  stCell cell = NewCell();
  for (const CoinDestroyReason reason : reasons) {
    SCOPED_TRACE(ToString(reason));
    for (const bool shiny : {false, true}) {
      Coin* c = shiny ? manager->SpawnSpecialCoin(Vector3(0, 1, 5)) : manager->SpawnCoin(Vector3(0, 1, 5));
      c->CurrentCell = &cell;
      std::vector<Coin*>& onTrack = shiny ? manager->SpecialCoins : manager->Coins;
      std::vector<Coin*>& waiting = shiny ? manager->InactiveSpecialCoins : manager->InactiveCoins;

      engine::CapturingLogSink log;
      GameCoinManager::RecycleCoin(c, reason);
      EXPECT_FALSE(c->IsActive);
      EXPECT_EQ(c->CurrentCell, nullptr);
      ExpectNear(c->Position, Coin::kParkedPosition);
      ExpectNear(c->transform().position(), Coin::kParkedPosition);
      EXPECT_FALSE(Has(onTrack, c));
      EXPECT_EQ(waiting.back(), c);
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

      const auto onTrackBefore = onTrack;
      const auto waitingBefore = waiting;
      manager->DestroyCoin(c, reason);
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
      EXPECT_EQ(log.lines[0].text, "Inactive coins already has this coin!");
      EXPECT_EQ(onTrack, onTrackBefore);
      EXPECT_EQ(waiting, waitingBefore);
    }
  }
}

TEST_F(GameCoinManagerTest, RecycleWithoutAManagerDoesNothing) {
  Coin& loose = scene.CreateObject("Loose").AddComponent<Coin>();
  loose.Activate(Vector3(0, 1, 0), nullptr, 0);
  EXPECT_EQ(GameCoinManager::Instance(), manager);
  scene.Destroy(manager->sceneObject());
  scene.EndFrame();
  EXPECT_EQ(GameCoinManager::Instance(), nullptr);
  GameCoinManager::RecycleCoin(&loose, CoinDestroyReason::RECYCLING_TILE);
  EXPECT_TRUE(loose.IsActive);
  ExpectNear(loose.Position, Vector3(0, 1, 0));
}

TEST_F(GameCoinManagerTest, EachCoinOnTheTrackTurnsTwentyDegreesFurtherOutOfStep) {
  stCell current = NewCell();
  TempData::PlayerCurrentCell = &current;
  for (int i = 0; i < 3; ++i) current.m_Coins.push_back(manager->SpawnCoin(Vector3(0, 0.5f, 0)));
  // Shiny coins count their own list.
  current.m_Coins.push_back(manager->SpawnSpecialCoin(Vector3(0, 0.5f, 0)));

  Frame(0.1f);
  manager->OnUpdate();
  GameManager::SpinCoinsAroundRider(*manager);
  EXPECT_FLOAT_EQ(manager->rot, 18.0f);
  const float expected[] = {18.0f, 38.0f, 58.0f, 18.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(YawOf(current.m_Coins[i]->transform().rotation()), expected[i], 1e-3f) << i;
  }
  EXPECT_FLOAT_EQ(current.m_Coins[2]->rotationOffset, 40.0f);
}

TEST_F(GameCoinManagerTest, OnlyTheCellsAroundThePlayerAreSpunAndTheSpinIsNeverWrapped) {
  stCell behind = NewCell(), previous = NewCell(), current = NewCell(), north = NewCell(), ahead = NewCell();
  current.NeighbourS = &previous;
  previous.NeighbourS = &behind;
  current.NeighbourN = &north;
  north.NeighbourN = &ahead;
  TempData::PlayerCurrentCell = &current;
  stCell* cells[] = {&behind, &previous, &current, &north, &ahead};
  for (stCell* cell : cells) cell->m_Coins.push_back(manager->SpawnCoin(Vector3(0, 0.5f, 0)));

  Frame(1.5f);
  manager->OnUpdate();
  GameManager::SpinCoinsAroundRider(*manager);
  Frame(1.5f);
  manager->OnUpdate();
  GameManager::SpinCoinsAroundRider(*manager);
  EXPECT_FLOAT_EQ(manager->rot, 540.0f);
  const bool spun[] = {false, true, true, true, false};
  for (std::size_t i = 0; i < 5; ++i) {
    const Coin* c = cells[i]->m_Coins[0];
    const float yaw = YawOf(c->transform().rotation());
    const float want = spun[i] ? std::fmod(180.0f + c->rotationOffset, 360.0f) : 0.0f;
    EXPECT_NEAR(yaw, want, 1e-2f) << i;
  }

  // Without a current cell only the spin angle moves.
  TempData::PlayerCurrentCell = nullptr;
  Frame(1.0f);
  manager->OnUpdate();
  GameManager::SpinCoinsAroundRider(*manager);
  EXPECT_FLOAT_EQ(manager->rot, 720.0f);
}

TEST_F(GameCoinManagerTest, ACoinRidesAboveAMovingObstacleWithoutTurning) {
  stCell current = NewCell();
  TempData::PlayerCurrentCell = &current;
  // Coins hang under the manager; where it stands must not matter.
  manager->transform().SetPosition(Vector3(5, 1, -3));
  manager->transform().SetEulerAngles(Vector3(10, 30, 0));
  engine::SceneObject& obstacle = scene.CreateObject("Obstacle");
  obstacle.transform().SetPosition(Vector3(1.5f, 0, 30));
  obstacle.transform().SetEulerAngles(Vector3(0, 90, 0));
  Coin* c = manager->SpawnCoin(Vector3(0, 2, 0), &obstacle);
  current.m_Coins.push_back(c);
  ExpectNear(c->Position, Vector3(1.5f, 2, 30));
  ExpectNear(c->startPos, Vector3(0, 2, 0));

  const Vector3 path[] = {{1.5f, 0, 31}, {0, 0.5f, 33}, {-1.5f, 1.2f, 36}};
  for (const Vector3& p : path) {
    obstacle.transform().SetPosition(p);
    obstacle.transform().Rotate(Vector3(0, 30, 0));
    Frame();
    manager->OnUpdate();
    GameManager::SpinCoinsAroundRider(*manager);
    GameManager::SpinCoinsAroundRider(*manager);
    ExpectNear(c->Position, p + Vector3(0, 2, 0));
    ExpectNear(c->transform().position(), p + Vector3(0, 2, 0));
    EXPECT_NEAR(YawOf(c->transform().rotation()), std::fmod(manager->rot, 360.0f), 1e-3f);
  }
  // Once given back, the coin no longer follows.
  manager->DestroyCoin(c);
  EXPECT_EQ(c->parentObject, nullptr);
}

TEST_F(GameCoinManagerTest, AMissingTemplateStillMakesCoinsAndSaysSoOnce) {
  engine::CapturingLogSink log;
  manager->CoinTemplate.reset();
  manager->CreateCoins(3);
  ASSERT_EQ(manager->InactiveCoins.size(), 3u);
  // Three coins were made but one warning logged, so a missing template does not flood the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  Coin* c = manager->SpawnCoin(Vector3(0, 0.5f, 4));
  EXPECT_TRUE(c->IsActive);
  ExpectNear(c->transform().position(), Vector3(0, 0.5f, 4));
}

TEST(GameCoinManagerSceneTest, TheSceneDescriptionNamesTheCoinTemplates) {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  engine::RegisterEngineComponents(registry);
  RegisterCoinComponents(registry);
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  const auto json = engine::JsonValue::Parse(
      R"({"name":"Game","children":[{"name":"Coins","components":[{"type":"GameCoinManager",
          "CoinTemplate":"Coins/Coin","SpecialCoinTemplate":"Coins/ShinyCoin"}]}]})");
  const auto description = engine::Template::FromJson(*json, "Scenes/Test", registry);
  {
    engine::Scene scene;
    scene.Instantiate(*description);
    GameCoinManager* live = GameCoinManager::Instance();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(&live->sceneObject().scene(), &scene);
    ASSERT_TRUE(live->CoinTemplate && live->SpecialCoinTemplate);
    live->CreateCoins(1);
    live->CreateSpecialCoins(1);
    EXPECT_EQ(live->InactiveCoins[0]->sceneObject().name(), "Coin");
    EXPECT_EQ(live->InactiveSpecialCoins[0]->sceneObject().name(), "ShinyCoin");
    EXPECT_NE(live->InactiveCoins[0]->meshFilter, nullptr);
  }
  EXPECT_EQ(GameCoinManager::Instance(), nullptr);
  engine::Resources::Clear();
}

}  // namespace
