#pragma once
namespace engine {
class ComponentRegistry;

// "Canvas", "RectTransform", "WidgetGroup", "Panel", "Text", "Image",
// "Button", "Slider" and "Toggle".
void RegisterWidgetComponents(ComponentRegistry& registry);
}  // namespace engine
