// The rider's components as the game scene gets them: by type name.
#include "player/PlayerComponents.hpp"

#include "engine/scene/Camera.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Template.hpp"
#include "game/GameBoot.hpp"
#include "player/csSmoothFollow.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A registry of its own, not the global one, so each name can only come from
// RegisterPlayerComponents. The expectation is not fatal and prints the type, so one run lists
// every missing name.
TEST(PlayerComponents, CameraAndPowerupTypesAreMadeByName) {
  engine::ComponentRegistry registry;
  RegisterPlayerComponents(registry);
  for (const char* type :
       {"csSmoothFollow", "CameraAttachment", "CutsceneAnimationObject", "MagnetController", "NoJumpZone"}) {
    EXPECT_NE(registry.Create(type), nullptr) << type;
  }
}

TEST(PlayerComponents, TheGameScenesMainCameraCarriesTheLensAndTheChaseFollow) {
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  // The scene description names its components by type, so engine and game types are both
  // registered before the template is loaded.
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  const std::shared_ptr<const engine::Template> game = engine::Resources::LoadTemplate(kGameSceneDescription);
  ASSERT_NE(game, nullptr);
  const engine::Transform* camera = game->root().transform().Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  // Both pointers are borrowed from the template, which the shared pointer above keeps alive.
  const auto* lens = camera->sceneObject().GetComponent<engine::Camera>();
  const auto* follow = camera->sceneObject().GetComponent<csSmoothFollow>();
  ASSERT_NE(lens, nullptr);
  ASSERT_NE(follow, nullptr);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 45.0f);
  // Starting at the chase distance is what lets the run-start glide hand over smoothly.
  EXPECT_FLOAT_EQ(follow->TargetDistance, 4.0f);
  // The current distance equals the target, so the follow has no gap to close when it takes over.
  EXPECT_FLOAT_EQ(follow->m_Distance, 4.0f);
  engine::Resources::Clear();
}

}  // namespace
