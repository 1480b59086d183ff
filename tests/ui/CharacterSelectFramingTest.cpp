// The dinosaur on display in the character select stays inside the screen on
// every phone shape from 9:16 to 9:21, the Triceratops' frill included.
#include "MenuFixture.hpp"

#include "engine/base/Screen.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/ShapeRenderer.hpp"
#include "ui/MenuDinosaursSelect.hpp"

#include <algorithm>
#include <limits>

namespace {

struct Extent {
  // Starts inside out, min at the largest float and max at the lowest, so the first corner
  // projected replaces both.
  engine::Vector2 min{std::numeric_limits<float>::max()};
  engine::Vector2 max{std::numeric_limits<float>::lowest()};
};

// Every corner of every shape of `model`, on screen.
void Project(const engine::SceneObject& model, const engine::Camera& camera, Extent* e) {
  if (model.activeInHierarchy()) {
    if (const auto* shape = model.GetComponent<engine::ShapeRenderer>()) {
      const engine::Quaternion turn = engine::math::Euler(shape->rotation);
      for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner pick the side along x, y and z: corner 5 is (0.5, -0.5,
        // 0.5).
        const engine::Vector3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                   (corner & 4) ? 0.5f : -0.5f);
        // Scaled, then turned, then offset: the offset itself is not rotated.
        const engine::Vector3 local = shape->offset + turn * (shape->size * sign);
        const engine::Vector3 p = camera.WorldToScreenPoint(model.transform().TransformPoint(local));
        e->min = glm::min(e->min, engine::Vector2(p));
        e->max = glm::max(e->max, engine::Vector2(p));
      }
    }
  }
  for (const engine::Transform* t : model.transform().children()) Project(t->sceneObject(), camera, e);
}

class CharacterSelectFraming : public MenuFixture, public testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    // The screen size is static, so it would otherwise carry over into later tests.
    engine::Screen::Reset();
    MenuFixture::TearDown();
  }
};

TEST_P(CharacterSelectFraming, EveryDinosaurFitsTheScreen) {
  // 1080 wide, 16 to 21 ninths tall.
  engine::Screen::width = 1080;
  // A ninth of 1080 is 120, so 16 gives 1920 and 21 gives 2520.
  engine::Screen::height = 120 * GetParam();
  BootMenus();
  // A fatal failure inside BootMenus returns only from that helper; this stops the test as well.
  ASSERT_FALSE(HasFatalFailure());
  auto* screen = scene.FindObjectOfType<MenuDinosaursSelect>(/*includeInactive=*/true);
  ASSERT_TRUE(screen);
  menus->m_MenuDinosaursSelect = screen;
  ASSERT_TRUE(Press("CharactersButton"));
  PastHideWait();
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Press("Character" + std::to_string(n)));
    // Fresh for each dinosaur, then widened over all six samples, so one frame out of bounds is
    // enough to fail.
    Extent e;
    // Through a second of its idle animation.
    for (int sample = 0; sample < 6; ++sample) {
      Frames(10);
      ASSERT_TRUE(screen->Dinosaur);
      const engine::Camera* camera = engine::Camera::main();
      ASSERT_TRUE(camera);
      Project(*screen->Dinosaur, *camera, &e);
    }
    // With nothing projected the extent is still inside out and would pass all four bounds below.
    ASSERT_LT(e.min.x, e.max.x);
    EXPECT_GE(e.min.x, 0.0f);
    EXPECT_LE(e.max.x, static_cast<float>(engine::Screen::width));
    EXPECT_GE(e.min.y, 0.0f);
    EXPECT_LE(e.max.y, static_cast<float>(engine::Screen::height));
  }
}

// The suffix names each case by its shape, such as 9x16.
INSTANTIATE_TEST_SUITE_P(Aspects, CharacterSelectFraming, testing::Values(16, 18, 19, 20, 21),
                         [](const testing::TestParamInfo<int>& p) { return "9x" + std::to_string(p.param); });

}  // namespace
