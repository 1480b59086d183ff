/*
 * Combines the enabled groups on an object and its ancestors, walking upwards from the object
 * itself. Alphas multiply, so 0.5 under 0.5 gives 0.25.
 */
#include "engine/widgets/WidgetGroup.hpp"

#include "engine/base/Math.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {
template <typename Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const WidgetGroup* g = t->sceneObject().GetComponent<WidgetGroup>();
    if (g && g->enabled() && !visit(*g)) return;
  }
}
}  // namespace

float WidgetGroup::AlphaOf(const SceneObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const WidgetGroup& g) {
    a *= math::Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool WidgetGroup::AllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  // The assigned value is also what the visitor returns, so the walk ends at the first group that
  // forbids interaction, and none further up can allow it again. Without groups the answer stays
  // true.
  ForEachGroup(object, [&](const WidgetGroup& g) { return allowed = g.interactable; });
  return allowed;
}

bool WidgetGroup::AllowsRaycasts(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const WidgetGroup& g) { return allowed = g.blocksRaycasts; });
  return allowed;
}

void WidgetGroup::Configure(const JsonValue& json) {
  alpha = json["alpha"].AsFloat(alpha);
  interactable = json["interactable"].AsBool(interactable);
  blocksRaycasts = json["blocksRaycasts"].AsBool(blocksRaycasts);
}

}  // namespace engine
