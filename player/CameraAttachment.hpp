#pragma once
#include "engine/scene/Component.hpp"

// Marks an object carried along with a camera; it has no behaviour of its own.
class CameraAttachment : public engine::ComponentOf<CameraAttachment> {};
