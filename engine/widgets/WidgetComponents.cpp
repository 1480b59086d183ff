/*
 * Registers the widget classes under the names that their JSON gives as "type", so each string
 * here has to match the one used in the layouts.
 */
#include "engine/widgets/WidgetComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/Image.hpp"
#include "engine/widgets/Panel.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Slider.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Toggle.hpp"
#include "engine/widgets/WidgetGroup.hpp"

namespace engine {

void RegisterWidgetComponents(ComponentRegistry& registry) {
  // Graphic and Selectable are not registered: their constructors are protected, and they serve as
  // bases for classes such as Panel and Slider.
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<WidgetGroup>("WidgetGroup");
  registry.Register<Panel>("Panel");
  registry.Register<Text>("Text");
  registry.Register<Image>("Image");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
  registry.Register<Toggle>("Toggle");
}

}  // namespace engine
