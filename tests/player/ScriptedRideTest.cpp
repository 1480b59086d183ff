// A script steers the rider of the real game scene: touches go through the
// scene's input manager and its recogniser to the controller, as a finger's do.
#include "PlayerFixture.hpp"

#include "engine/input/InputScript.hpp"

#include "engine/base/Format.hpp"

#include <memory>
#include <string>

namespace {

class ScriptedRide : public PlayerFixture {
 protected:
  void Play(const std::string& text) {
    std::string error;
    std::optional<engine::InputScript> script = engine::ParseInputScript(text, "ride.txt", &error);
    ASSERT_TRUE(script) << error;
    scripted = std::make_unique<engine::InputScriptPlayer>(std::move(*script));
    loop.pumpInput = [this] { scripted->Feed(engine::Time::timeAsDouble()); };
  }
  void CountSwipes() { input->TouchSwipe.Add<&ScriptedRide::OnSwipe>(this); }
  void OnSwipe(Swipe::SwipeDirection) { ++swipes; }
  void TearDown() override {
    input->TouchSwipe.Remove<&ScriptedRide::OnSwipe>(this);
    loop.pumpInput = nullptr;
    PlayerFixture::TearDown();
  }

  std::unique_ptr<engine::InputScriptPlayer> scripted;
  int swipes = 0;
};

TEST_F(ScriptedRide, ASwipeLeftMovesTheRiderOneLaneAndAnUpJumps) {
  StartRun();
  ClearTrack();
  PlaceRider(1, 0.2f);
  CountSwipes();
  const double now = engine::Time::timeAsDouble();
  Play(fmt::format("{:.9f} swipe left\n{:.9f} swipe up\n", now + 0.1, now + 1.0));
  // The finger goes down 6 frames on and moves on the 7th: the lane target moves then.
  Frames(6);
  EXPECT_FLOAT_EQ(player->playerMovement->m_TargetTilt, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(player->playerMovement->m_TargetTilt, -1.5f);
  EXPECT_EQ(swipes, 1);
  Frames(40);
  EXPECT_NEAR(Lean(), -1.5f, 1e-3f);
  EXPECT_NEAR(Height(), 0.0f, 1e-4f);
  // The jump's swipe comes 60 frames after the first one's.
  Frames(14);
  EXPECT_GT(Height(), 0.0f);
  EXPECT_EQ(swipes, 2);
}

}  // namespace
