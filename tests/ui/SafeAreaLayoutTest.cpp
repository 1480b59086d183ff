// The shipped screens on a phone with a notch and a home bar: everything
// pinned to an edge of the screen lies clear of them, and the backgrounds
// still cover the whole screen.
#include "engine/base/Screen.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/GameBoot.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Phone {
  const char* name;
  int width, height;
  engine::EdgeInsets safe;  // pixels
};

// Pixels at ratio 1: the canvas units come out as they do at any ratio.
const Phone kPhones[] = {
    {"390x844 notch", 390, 844, {47, 0, 34, 0}},
    {"360x640 status bar", 360, 640, {24, 0, 0, 0}},
    {"430x932 island", 430, 932, {59, 0, 34, 0}},
};

const char* const kScreens[] = {"UI/TopBar",      "UI/MainMenu",           "UI/HUD",
                                "UI/PauseMenu",   "UI/AlertBox",           "UI/GameOverPopUp",
                                "UI/RevivePopUp", "UI/MenuNotEnoughCoins", "UI/MenuDinosaursSelect",
                                "UI/HouseAdvert", "UI/OptionsMenu"};

bool PinnedToEdge(const engine::RectTransform& r) {
  auto pinned = [](float lo, float hi) { return lo == hi && (lo == 0.0f || lo == 1.0f); };
  return pinned(r.anchorMin.x, r.anchorMax.x) || pinned(r.anchorMin.y, r.anchorMax.y);
}

void Check(const engine::SceneObject& o, const std::string& path, int* pinned) {
  if (const auto* r = o.GetComponent<engine::RectTransform>()) {
    const engine::Canvas* canvas = engine::Canvas::Of(o);
    ASSERT_TRUE(canvas) << path;
    const engine::CanvasScaling s = canvas->scaling();
    const engine::Rect rect = r->canvasRect();
    if (PinnedToEdge(*r)) {
      ++*pinned;
      constexpr float e = 0.01f;
      EXPECT_GE(rect.min.y, s.safe.bottom - e) << path;
      EXPECT_LE(rect.max.y, s.size.y - s.safe.top + e) << path;
      EXPECT_GE(rect.min.x, s.safe.left - e) << path;
      EXPECT_LE(rect.max.x, s.size.x - s.safe.right + e) << path;
    }
    // A background of the whole canvas still fills it, bands and all.
    if (o.transform().parent() && o.transform().parent()->sceneObject().GetComponent<engine::Canvas>() &&
        r->anchorMin == engine::Vector2(0.0f) && r->anchorMax == engine::Vector2(1.0f) &&
        r->size == engine::Vector2(0.0f) && r->position == engine::Vector2(0.0f)) {
      EXPECT_EQ(rect.min, engine::Vector2(0.0f)) << path;
      EXPECT_EQ(rect.max, s.size) << path;
    }
  }
  for (const engine::Transform* t : o.transform().children()) {
    Check(t->sceneObject(), path + "/" + t->sceneObject().name(), pinned);
  }
}

TEST(SafeAreaLayoutTest, ShippedScreensKeepPinnedWidgetsOutOfTheNotchAndHomeBar) {
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  int pinned = 0;
  for (const Phone& phone : kPhones) {
    engine::Screen::width = phone.width;
    engine::Screen::height = phone.height;
    engine::Screen::safeArea = phone.safe;
    for (const char* screen : kScreens) {
      SCOPED_TRACE(std::string(phone.name) + " " + screen);
      const auto layout = engine::Resources::LoadTemplate(screen);
      ASSERT_TRUE(layout);
      Check(layout->root(), layout->root().name(), &pinned);
      // The day's ride sits in the lower band, so the check above holds it
      // clear of the home bar.
      if (std::string(screen) == "UI/MainMenu") {
        const engine::SceneObject* daily = engine::Widgets::Find(layout->root(), "DailyRideButton");
        ASSERT_TRUE(daily);
        const auto* r = daily->GetComponent<engine::RectTransform>();
        ASSERT_TRUE(r);
        EXPECT_TRUE(PinnedToEdge(*r));
      }
    }
  }
  EXPECT_GT(pinned, 30);
  engine::Screen::Reset();
}

}  // namespace
