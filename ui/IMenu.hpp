#pragma once
#include "core/ExecutionOrder.hpp"
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <string>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class MenuTopBar;

// Base of every menu screen: a component whose Panel child is the screen
// itself, active while the screen is shown. The panel is a child so that the
// screen's component keeps stepping (and its hide routines keep running)
// while the panel is off.
class IMenu : public engine::Component {
 public:
  // Where the character select's panel slides in from.
  static constexpr engine::Vector3 RightOffset{20.0f, 0.0f, 1.0f};
  // Every screen's hide routine waits this long before it acts.
  static constexpr float TWEEN_POSITION_TIME = 0.4f;
  static constexpr float TWEEN_SCALE_TIME = 0.35f;

  // Scene settings; the top strip is found in the scene when not set.
  MenuTopBar* topBar = nullptr;
  bool showTopBar = false;
  bool ShouldPlayMusic = true;
  engine::SceneObject* Panel = nullptr;

  virtual void Hide();
  virtual void OnBackButtonPressed();
  virtual void ResetTopBar();
  virtual void Show();
  virtual void StartCameraTransition() {}
  bool IsPanelShowing() const;
  // The screen's main button (Enter, Space): none unless the screen has one.
  virtual void OnMainButtonPressed() {}
  // The screen takes every key itself (a key row waiting for its key): the
  // back and main keys do not reach it meanwhile.
  virtual bool CapturesKeys() const { return false; }

  // Some screen's hide routine is waiting to act. Another button that would
  // start one, and the back key, are ignored meanwhile: the first wait's
  // action would land on whatever the second put on top.
  static bool AnyHideWaiting() { return s_hideWaits > 0; }

  // Fields "showTopBar", "ShouldPlayMusic" and "Panel" (the path of the
  // panel's child object; "Panel" when not given).
  void Configure(const engine::JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::Screens; }

 protected:
  IMenu() = default;
  IMenu(const IMenu& other);

  // Finds the panel and the top strip, and hides the panel: no screen shows
  // until the menu manager pushes it.
  void Awake() override;

  // A descendant of this screen's object by its path of names ("Panel/Play").
  engine::SceneObject* FindChild(const std::string& path) const;
  // Presses the button as a finger at its centre would, with its click:
  // nothing when it is hidden, not interactable or covered.
  void PressButton(engine::Button* button);

  std::string panelName_ = "Panel";

  // Held by a hide routine over its wait. A routine stopped mid-wait (its
  // screen destroyed) lets go too.
  class HideWait {
   public:
    HideWait() { ++s_hideWaits; }
    ~HideWait() { --s_hideWaits; }
    HideWait(const HideWait&) = delete;
    HideWait& operator=(const HideWait&) = delete;
  };

 private:
  static inline int s_hideWaits = 0;
};
