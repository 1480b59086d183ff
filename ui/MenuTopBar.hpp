#pragma once
#include "core/ExecutionOrder.hpp"
#include "engine/scene/Component.hpp"

#include <string>

namespace engine {
class SceneObject;
class Text;
}  // namespace engine
class IMenu;

// The strip at the top of the screen with the saved coin balance. Each
// screen says whether it shows while that screen is up.
class MenuTopBar : public engine::ComponentOf<MenuTopBar> {
 public:
  // The balance above which the figure is drawn smaller to fit the strip.
  static constexpr int kLongBalance = 1000000;
  static constexpr float kLongBalanceScale = 0.9f;

  engine::SceneObject* panel = nullptr;
  IMenu* m_Menu = nullptr;
  engine::Text* coinsTxt = nullptr;

  void SetShouldShow(bool showTopBar);
  void SetMenu(IMenu* menu) { m_Menu = menu; }

  // Long balances are drawn smaller to fit the strip.
  static float CoinsScale(int balance);

  // Fields "panel" and "coinsTxt": paths of descendant objects ("Panel" and
  // "Panel/CoinsText" when not given).
  void Configure(const engine::JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::Screens; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::string panelName_ = "Panel";
  std::string coinsName_ = "Panel/CoinsText";
};
