#include "ui/ColorChange.hpp"

#include "core/TempData.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Graphic.hpp"
#include "engine/widgets/Widgets.hpp"

#include <algorithm>

// Only the settings are copied; the copy finds its own target and starts its cycle afresh.
ColorChange::ColorChange(const ColorChange& other)
    : engine::ComponentOf<ColorChange>(other),
      changeDuration(other.changeDuration),
      allowedColours(other.allowedColours),
      targetName_(other.targetName_) {}

void ColorChange::Configure(const engine::JsonValue& json) {
  changeDuration = json["changeDuration"].AsFloat(changeDuration);
  const engine::JsonValue colours = json["allowedColours"];
  if (colours.IsArray()) {
    allowedColours.clear();
    for (std::size_t i = 0; i < colours.size(); ++i) {
      allowedColours.push_back(engine::ReadColor(colours[i], engine::Vector4(1.0f)));
    }
  }
  targetName_ = json["target"].AsString(targetName_);
}

void ColorChange::Awake() {
  if (!target && !targetName_.empty())
    target = engine::Widgets::Find<engine::Graphic>(sceneObject(), targetName_);
}

void ColorChange::Start() {
  // Cycle takes the index modulo the list size, which must not be zero.
  if (allowedColours.empty()) {
    engine::Log::Warning("ColorChange: no colours to cycle through on {}", sceneObject().name());
    return;
  }
  routines().Start(Cycle());
}

// One transition after another; each begins in the frame the last one ended.
engine::Routine ColorChange::Cycle() {
  for (;;) {
    // Reduced motion holds the colour where it is, between transitions or in one.
    while (TempData::OptionReducedMotion) co_await engine::NextFrame{};
    float timer = 0.0f;
    colourIndex = (colourIndex + 1) % static_cast<int>(allowedColours.size());
    targetColour = allowedColours[static_cast<std::size_t>(colourIndex)];
    while (timer < changeDuration) {
      const float t = std::clamp(timer / changeDuration, 0.0f, 1.0f);
      currectColour = startColour + (targetColour - startColour) * t;
      if (target) target->SetColor(currectColour);
      if (!TempData::OptionReducedMotion) timer += engine::Time::deltaTime;
      co_await engine::NextFrame{};
    }
    startColour = targetColour;
    // Without a duration every transition is instant: one a frame, so that
    // the cycle cannot spin within a frame.
    if (changeDuration <= 0.0f) co_await engine::NextFrame{};
  }
}
