// The popups' shipped layouts: touch targets big enough and apart, and every
// widget their screens look up is there.
#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Template.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/WidgetLayout.hpp"
#include "engine/widgets/Widgets.hpp"
#include "game/GameBoot.hpp"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace {

// Loads the popup layouts from the shipped assets and checks each against a list of the buttons
// and texts it must hold, along with the touch target rules and the spelling of its title. The
// resource root and both sets of components are set up before the first load, and a log sink
// watches over all the loads.
struct Layout {
  const char* path;
  std::vector<std::string> buttons;
  std::vector<std::string> texts;
};

TEST(PopupLayoutTest, ShippedLayoutsPassTheTouchTargetRulesAndHoldTheirWidgets) {
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  RegisterGameComponents(engine::ComponentRegistry::Global());
  // Stands before the first load, so the count at the end covers warnings from each layout.
  engine::CapturingLogSink log;
  const Layout layouts[] = {
      {"UI/GameOverPopUp",
       {"PlayButton", "HomeButton", "CharactersButton"},
       {"ScoreValueText", "DistanceValueText", "CoinsValueText", "TotalCoinsText", "NewBestLabel"}},
      {"UI/RevivePopUp",
       {"SaveMeButton", "WatchVideoButton", "DeclineButton"},
       {"GemsCostText", "GemsCostText2", "CurrentGemsText"}},
      {"UI/MenuNotEnoughCoins", {"CloseButton", "WatchVideoButton"}, {"NeedsCoinsText"}},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.path);
    const auto tmpl = engine::Resources::LoadTemplate(l.path);
    ASSERT_TRUE(tmpl);
    const engine::SceneObject& root = tmpl->root();
    // Validate returns its complaints as text, so comparing with an empty list prints them when it
    // fails.
    EXPECT_EQ(engine::WidgetLayout::Validate(root), std::vector<std::string>{});
    EXPECT_TRUE(engine::Widgets::Find(root, "Panel"));
    for (const std::string& b : l.buttons) EXPECT_TRUE(engine::Widgets::Find<engine::Button>(root, b)) << b;
    for (const std::string& t : l.texts) EXPECT_TRUE(engine::Widgets::Find<engine::Text>(root, t)) << t;
    // Titles are shown in capitals.
    const engine::Text* title = engine::Widgets::Find<engine::Text>(root, "Title");
    // Fatal, because the title is dereferenced next.
    ASSERT_TRUE(title);
    std::string upper = title->text;
    // The cast to unsigned char is needed: toupper is undefined for negative values, which a plain
    // char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(title->text, upper);
  }
  // The slider is checked apart because only this layout must have one. The loop has already
  // asserted that the same path loads.
  EXPECT_TRUE(engine::Widgets::Find<engine::Slider>(engine::Resources::LoadTemplate("UI/RevivePopUp")->root(),
                                                    "TimerSlider"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
