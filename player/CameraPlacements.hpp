#pragma once
#include "core/CutsceneCameraTransform.hpp"

#include <array>
#include <string_view>

// Every stored menu view by its name, for the menus that look one up.
namespace CameraPlacements {

struct Named {
  const char* name;
  CutsceneCameraTransform placement;
};

// All of them, in the order the placement type declares them.
const std::array<Named, 8>& All();

// The placement of that name, or null.
const CutsceneCameraTransform* Find(std::string_view name);

}  // namespace CameraPlacements
