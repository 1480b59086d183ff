/*
 * Switches the scene's render settings when the rider's sub-theme changes. LateUpdate compares the
 * wanted theme with shown_ and calls Show only on a difference; Show applies materials that Awake
 * has normally read already.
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

void ThemeSky::Awake() {
  base_ = engine::RenderSettings::LoadMaterial(kBaseSky);
  baseRead_ = true;
  for (int t = static_cast<int>(enCellSubTheme::Default); t <= static_cast<int>(enCellSubTheme::Tutorial);
       ++t) {
    Own(static_cast<enCellSubTheme>(t));
  }
}

void ThemeSky::Show(enCellSubTheme theme) {
  shown_ = theme;
  engine::RenderSettings& settings = scene().Extension<engine::RenderSettings>();
  if (!baseRead_) {
    base_ = engine::RenderSettings::LoadMaterial(kBaseSky);
    baseRead_ = true;
  }
  // The order matters: the theme's own material has to land on top of the base, and a theme
  // without one gets the base alone.
  if (base_) settings.Apply(*base_);
  if (const auto& own = Own(theme)) settings.Apply(*own);
}

const std::optional<engine::RenderSettings::Material>& ThemeSky::Own(enCellSubTheme theme) {
  for (const auto& [known, material] : own_) {
    if (known == theme) return material;
  }
  const std::string path = std::string(kBaseSky) + ToString(theme);
  std::optional<engine::RenderSettings::Material> material;
  if (engine::Resources::Exists(path)) material = engine::RenderSettings::LoadMaterial(path);
  // A missing material is stored as an empty optional, so each theme is looked up once. The
  // reference points into own_; use it before another theme is added.
  return own_.emplace_back(theme, std::move(material)).second;
}

void ThemeSky::LateUpdate() {
  const stCell* cell = TempData::PlayerCurrentCell;
  const enCellSubTheme theme = cell ? cell->CellSubTheme : TempData::CurrentSubTheme;
  if (shown_ != theme) Show(theme);
}
