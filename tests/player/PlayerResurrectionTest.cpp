// Reviving: the price, the wait, the fresh track and the grace that follows.
#include "player/RideEndFixture.hpp"

#include <climits>

namespace {

using PlayerResurrectionTest = RideEndFixture;

TEST_F(PlayerResurrectionTest, ThePriceDoublesWithEveryReviveAndNeverWrapsRound) {
  const struct {
    int taken;
    int price;
  } cases[] = {{0, 100}, {1, 200}, {2, 400}, {3, 800}, {24, 100 << 24}, {25, INT_MAX}, {40, INT_MAX}};
  for (const auto& c : cases) {
    TempData::BoughtResurrectionsThisRun = c.taken;
    EXPECT_EQ(GamePlayer::ResurrectionCost(), c.price) << c.taken << " taken";
  }
}

TEST_F(PlayerResurrectionTest, PayingSpendsThePriceOnceAndAShortBalanceBuysNothing) {
  // Revived early in a cell, so every crash asks again.
  StartRiding(0.2f);
  ASSERT_FALSE(HasFatalFailure());
  SaveData::SetCoins(250);
  EXPECT_FALSE(player->BuyResurrection());  // nothing on offer while riding
  EXPECT_EQ(SaveData::Coins(), 250);

  CrashAndWait();
  ASSERT_EQ(menus.prompts, 1);
  EXPECT_TRUE(player->BuyResurrection());
  EXPECT_EQ(SaveData::Coins(), 150);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
  EXPECT_TRUE(SaveData::CompletedResTutorial());
  // A second press while the revive lands.
  EXPECT_FALSE(player->BuyResurrection());
  EXPECT_EQ(SaveData::Coins(), 150);
  Seconds(0.55f);
  ASSERT_EQ(player->currentPlayerState(), PlayerState::Running);
  EXPECT_EQ(menus.revivesUsed, 1);

  CrashAndWait();
  ASSERT_EQ(menus.prompts, 2);
  EXPECT_EQ(GamePlayer::ResurrectionCost(), 200);
  EXPECT_FALSE(player->BuyResurrection());
  EXPECT_EQ(SaveData::Coins(), 150);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 1);
  EXPECT_TRUE(player->ReviveOffered());
  Seconds(1.0f);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Dead);

  // Exactly the price: paid at once, nothing left, and in the store at once.
  SaveData::SetCoins(200);
  EXPECT_TRUE(player->BuyResurrection());
  EXPECT_EQ(SaveData::Coins(), 0);
  EXPECT_EQ(store.GetInt("Coins", -1), 0);
}

TEST_F(PlayerResurrectionTest, AGrantedReviveRidesOnFromAFreshTrackAfterHalfASecond) {
  StartRiding(0.6f);
  ASSERT_FALSE(HasFatalFailure());
  player->OnMenuResurrect();  // nothing to revive while riding
  Seconds(0.55f);
  EXPECT_EQ(menus.revivesUsed, 0);
  EXPECT_FALSE(TempData::IsResurrectionActive);
  PlaceRider(1, 0.6f);
  CrashAndWait();
  ASSERT_TRUE(player->m_IsInResurrectionMenu);
  EXPECT_EQ(TempData::DistanceThisRun, 15);

  // Frozen while the prompt is open.
  const engine::Vector3 at = player->PlayerTransform->position();
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(TempData::PlayerTimer, 0.6f);
  EXPECT_EQ(player->PlayerTransform->position(), at);

  player->OnMenuResurrect();
  player->OnMenuResurrect();  // a second grant while the first lands
  Seconds(0.4f);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Dead);
  Seconds(0.15f);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);
  EXPECT_FALSE(player->m_IsInResurrectionMenu);
  EXPECT_TRUE(TempData::IsResurrectionActive);
  EXPECT_EQ(menus.revivesUsed, 1);
  EXPECT_TRUE(player->m_PlayerShadow->activeSelf());
  // A new track from the origin; the rider at the fraction where it fell.
  EXPECT_EQ(gm->m_cells.front()->CellPosition, engine::Vector3(0.0f));
  EXPECT_EQ(TempData::PlayerCurrentCell, gm->m_cells.front().get());
  EXPECT_NEAR(TempData::PlayerTimer, 0.6f, 0.02f);
  EXPECT_NEAR(player->PlayerTransform->position().z, CellDepth(TempData::PlayerTimer), 0.05f);
  // That stretch of cell is ridden again: it was credited at the crash and counts once.
  EXPECT_EQ(TempData::DistanceThisRun, 0);
  EXPECT_TRUE(FramesUntil([] { return TempData::DistanceThisRun == 25; }, 120));
}

TEST_F(PlayerResurrectionTest, AReviveMidCellGrantsAFreeOneUntilThatCellIsLeft) {
  StartRiding(0.6f);
  ASSERT_FALSE(HasFatalFailure());
  CrashAndWait();
  Revive();
  stCell* graceCell = TempData::PlayerCurrentCell;
  EXPECT_TRUE(graceCell->RezUsedOnCell);

  // Down again in that cell: up again without a prompt and without paying.
  CrashAndWait();
  EXPECT_EQ(menus.prompts, 1);
  Seconds(0.55f);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);
  EXPECT_EQ(menus.revivesUsed, 2);
  EXPECT_EQ(TempData::BoughtResurrectionsThisRun, 0);

  stCell* revivedIn = TempData::PlayerCurrentCell;
  ASSERT_TRUE(FramesUntil([&] { return TempData::PlayerCurrentCell != revivedIn; }, 200));
  EXPECT_EQ(TempData::ResurrectionsThisRun, 1);
  EXPECT_FALSE(TempData::IsResurrectionActive);
  EXPECT_NEAR(TempData::ResurrectionCooldownLeft, GameConstants::ResurrectionTimeout, 2.0f * kDt);

  // The grace is spent: the next crash asks again.
  CrashAndWait();
  EXPECT_EQ(menus.prompts, 2);
}

TEST_F(PlayerResurrectionTest, AReviveEarlyInACellGrantsNoGrace) {
  StartRiding(0.25f);
  ASSERT_FALSE(HasFatalFailure());
  CrashAndWait();
  Revive();
  EXPECT_FALSE(TempData::IsResurrectionActive);
  EXPECT_FALSE(TempData::PlayerCurrentCell->RezUsedOnCell);
  const float cooldown = TempData::ResurrectionCooldownLeft;
  Frames(6);
  EXPECT_NEAR(TempData::ResurrectionCooldownLeft, cooldown - 6.0f * kDt, 1e-4f);
  CrashAndWait();
  EXPECT_EQ(menus.prompts, 2);
}

TEST_F(PlayerResurrectionTest, TheWaitStandsStillWhilePausedAndIsAbandonedWithTheRun) {
  StartRiding(0.2f);
  ASSERT_FALSE(HasFatalFailure());
  CrashAndWait();
  player->OnMenuResurrect();
  TempData::GameState = GameState::Pause;
  TempData::IsPaused = true;
  Seconds(2.0f);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Dead);
  TempData::GameState = GameState::Playing;
  TempData::IsPaused = false;
  Seconds(0.55f);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Running);

  // Down again, and the menus left while the revive lands.
  CrashAndWait();
  ASSERT_EQ(menus.prompts, 2);
  stCell* first = gm->m_cells.front().get();
  player->OnMenuResurrect();
  Seconds(0.2f);
  TempData::GameState = GameState::MainMenu;
  Seconds(0.1f);
  TempData::GameState = GameState::Playing;
  Seconds(1.0f);
  EXPECT_EQ(player->currentPlayerState(), PlayerState::Dead);
  EXPECT_EQ(menus.revivesUsed, 1);
  EXPECT_EQ(gm->m_cells.front().get(), first);
}

}  // namespace
