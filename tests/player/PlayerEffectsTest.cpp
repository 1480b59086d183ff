// The rider's effects in the shipped scene: the trail under the bike, the
// glint of every coin and the splash.
#include "player/PlayerFixture.hpp"

#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/TrailRenderer.hpp"

namespace {

using Dir = Swipe::SwipeDirection;

class PlayerEffectsTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    StartRun();
    ASSERT_FALSE(HasFatalFailure());
    ClearTrack();
    PlaceRider(*gm->m_cells.at(1), 0.1f);
    Frames(1);
    trail = player->trailEmmiter;
    ASSERT_NE(trail, nullptr) << "the scene gives the rider a trail";
  }

  std::size_t Pieces() const {
    std::size_t pieces = 0;
    for (const auto& p : trail->points()) pieces += p.startsPiece ? 1 : 0;
    return pieces;
  }

  engine::TrailRenderer* trail = nullptr;
};

TEST_F(PlayerEffectsTest, TheTrailRidesUnderTheBikeAndBreaksForAJump) {
  EXPECT_EQ(trail->transform().parent(), player->PlayerTransform);
  Frames(30);
  ASSERT_GE(trail->points().size(), 3u);
  EXPECT_NEAR(glm::distance(trail->points().back().position, player->PlayerTransform->position()), 0.05f,
              1e-3f);
  EXPECT_EQ(Pieces(), 1u);

  Swipe(Dir::Up);
  Frames(25);  // high in the air
  ASSERT_GT(player->PlayerTransform->position().y, 0.5f);
  EXPECT_TRUE(trail->points().back().startsPiece) << "no ribbon through the air";
  Frames(60);  // down and riding again
  ASSERT_TRUE(player->IsOnGround());
  EXPECT_FALSE(trail->points().back().startsPiece);
  for (const auto& p : trail->points()) EXPECT_LT(p.position.y, 0.2f) << "laid on the ground";
}

TEST_F(PlayerEffectsTest, TheTrailOutlivesTheRunsModel) {
  engine::SceneObject& trailObject = trail->sceneObject();
  player->KillPlayer(/*forceDeath=*/true, nullptr, false);
  Frames(2);
  EXPECT_EQ(trail->transform().parent(), nullptr);
  EXPECT_TRUE(trailObject.activeInHierarchy());

  // The next run takes it onto its own model, with none of the old ribbon.
  gm->StartNewGame();
  Frames(1);
  EXPECT_EQ(player->trailEmmiter, trail);
  EXPECT_EQ(trail->transform().parent(), player->PlayerTransform);
  EXPECT_LE(trail->points().size(), 2u);
}

TEST_F(PlayerEffectsTest, EveryCoinThrowsAGlintFromTheBike) {
  ASSERT_NE(player->CoinParticles, nullptr);
  auto* glints = player->CoinParticles->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(glints, nullptr);
  const std::size_t before = glints->particles().size();
  player->EmitCoinParticle();
  player->EmitCoinParticle();
  ASSERT_EQ(glints->particles().size(), before + 2);
  Frames(1);
  const engine::ParticleLook look = glints->LookOf(glints->particles().back());
  EXPECT_LT(glm::distance(look.position, player->PlayerTransform->position()), 1.5f);
}

TEST_F(PlayerEffectsTest, ReducedMotionThinsTheGlintsFromTheNextFrameOn) {
  auto* glints = player->CoinParticles->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(glints, nullptr);
  glints->maxParticles = 1000;
  // Glints asked for in one frame, with the option as it stood before it.
  const auto glintsOf = [&](bool reduced) {
    TempData::OptionReducedMotion = reduced;
    Frames(1);
    glints->Clear();
    for (int i = 0; i < 20; ++i) player->EmitCoinParticle();
    return glints->particles().size();
  };
  EXPECT_EQ(glintsOf(false), 20u);
  EXPECT_EQ(glintsOf(true), 6u);  // three in ten
  EXPECT_EQ(glintsOf(false), 20u);
}

}  // namespace
