/*
 * Changes the shared text scale, then has the scene's existing texts apply it; asking for the
 * scale already in force does nothing.
 */
#include "ui/LargerText.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/widgets/Text.hpp"

#include <vector>

void LargerText::Apply(engine::Scene& scene, bool on) {
  const float scale = on ? kStep : 1.0f;
  if (engine::Text::sizeScale() == scale) return;
  engine::Text::SetSizeScale(scale);
  std::vector<engine::Text*> texts;
  scene.FindObjectsOfType(texts, /*includeInactive=*/true);
  for (engine::Text* text : texts) text->ApplySizeScale();
}
