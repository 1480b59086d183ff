#pragma once
// A flat-coloured rectangle: backdrops, bars, dimmers. It stops touches by
// default, so a popup's panel keeps presses off the screen beneath.
//
// JSON: { "type": "Panel", "color": "#rrggbbaa", "raycastTarget": true }
#include "engine/widgets/Graphic.hpp"

namespace engine {

class Panel final : public ComponentOf<Panel, Graphic> {};

}  // namespace engine
