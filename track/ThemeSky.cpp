/*
 * Compares the current sub-theme with the one last shown in each late update and applies the sky
 * materials only on a change, so the resource lookup is not repeated every frame.
 */
#include "track/ThemeSky.hpp"

#include "core/TempData.hpp"
#include "engine/scene/RenderSettings.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "track/stCell.hpp"

#include <string>

namespace {
constexpr const char* kBaseSky = "Materials/Sky";
}  // namespace

void ThemeSky::Show(enCellSubTheme theme) {
  shown_ = theme;
  engine::RenderSettings& settings = scene().Extension<engine::RenderSettings>();
  // The common sky goes first; in the other order it would be laid over the theme's own.
  settings.ApplyMaterial(kBaseSky);
  const std::string own = std::string(kBaseSky) + ToString(theme);
  if (engine::Resources::Exists(own)) settings.ApplyMaterial(own);
}

void ThemeSky::LateUpdate() {
  const stCell* cell = TempData::PlayerCurrentCell;
  const enCellSubTheme theme = cell ? cell->CellSubTheme : TempData::CurrentSubTheme;
  // Before the first Show the optional is empty and differs from every theme, so the first update
  // sets the sky.
  if (shown_ != theme) Show(theme);
}
