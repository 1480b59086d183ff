/*
 * Throbs a text while TempData::ScoreMultiplierTimeRemaining is above zero and puts it back to
 * rest otherwise. Awake finds the text and the particle object, Start saves the text's own colour,
 * and Update then picks one of the two states afresh each time it runs.
 */
#include "ui/TextPulse.hpp"

#include "core/TempData.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"

#include <cmath>

TextPulse::TextPulse(const TextPulse& other)
    : engine::ComponentOf<TextPulse>(other),
      pulseColor(other.pulseColor),
      textName_(other.textName_),
      particlesName_(other.particlesName_) {}

void TextPulse::Configure(const engine::JsonValue& json) {
  pulseColor = engine::ReadColor(json["pulseColor"], pulseColor);
  textName_ = json["textMesh"].AsString(textName_);
  particlesName_ = json["particles"].AsString(particlesName_);
}

void TextPulse::Awake() {
  const engine::SceneObject& self = sceneObject();
  if (!textMesh) {
    textMesh = textName_.empty() ? self.GetComponent<engine::Text>()
                                 : engine::Widgets::Find<engine::Text>(self, textName_);
  }
  if (!particles && !particlesName_.empty()) particles = engine::Widgets::Find(self, particlesName_);
}

void TextPulse::Start() {
  // Read before the first Update tints the text, so the resting state can restore it.
  if (textMesh) startColor = textMesh->color;
}

void TextPulse::Update() {
  if (TempData::ScoreMultiplierTimeRemaining <= 0.0f) {
    if (particles) particles->SetActive(false);
    if (textMesh) textMesh->SetColor(startColor);
    pulse = 0.0f;
    transform().SetLocalScale(engine::Vector3(1.0f));
    return;
  }
  // With reduced motion the colour still tells the multiplier is on; the
  // size holds still.
  if (TempData::OptionReducedMotion) {
    pulse = 0.0f;
  } else {
    pulse += engine::Time::deltaTime;
  }
  if (textMesh) textMesh->SetColor(pulseColor);
  // The scale swings between 0.8 and 1.2 about once in 6.3 seconds: pulse 1.57 gives 1.2 and 4.71
  // gives 0.8. A pulse held at 0 gives exactly 1.
  const float s = 1.0f + 0.2f * std::sin(pulse);
  transform().SetLocalScale(engine::Vector3(s, s, 1.0f));
  if (particles) particles->SetActive(true);
}
