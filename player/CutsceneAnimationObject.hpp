#pragma once
#include "engine/scene/Component.hpp"

// Marks an object that belongs to a menu camera view; it has no behaviour of its own.
class CutsceneAnimationObject : public engine::ComponentOf<CutsceneAnimationObject> {};
