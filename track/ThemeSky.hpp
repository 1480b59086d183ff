#pragma once
#include "core/GameEnums.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/RenderSettings.hpp"

#include <optional>
#include <utility>
#include <vector>

// The sky follows the theme the rider is in: when the rider's cell is of
// another sub-theme than before, the scene's light and air become the game's
// sky material ("Materials/Sky") with that theme's own on top
// ("Materials/SkyPark2"), where the theme has one.
class ThemeSky final : public engine::ComponentOf<ThemeSky> {
 public:
  // The sky for a sub-theme, as the next step would show it.
  void Show(enCellSubTheme theme);
  std::optional<enCellSubTheme> shown() const { return shown_; }

 protected:
  // Reads every theme's materials while the scene loads, not in a run's frame.
  void Awake() override;
  // Late, after the rider has moved into its cell for the frame.
  void LateUpdate() override;

 private:
  // The materials are read on a theme's first showing only: reading and
  // parsing them again would allocate in the middle of a run.
  const std::optional<engine::RenderSettings::Material>& Own(enCellSubTheme theme);

  std::optional<enCellSubTheme> shown_;
  bool baseRead_ = false;
  std::optional<engine::RenderSettings::Material> base_;
  std::vector<std::pair<enCellSubTheme, std::optional<engine::RenderSettings::Material>>> own_;
};
