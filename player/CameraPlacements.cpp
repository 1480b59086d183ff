#include "player/CameraPlacements.hpp"

namespace CameraPlacements {

const std::array<Named, 8>& All() {
  static constexpr std::array<Named, 8> kAll{{
      {"KESTA_MAINMENU", KESTA_MAINMENU},
      {"MAIN_MENU_FIRST_PLAY", MAIN_MENU_FIRST_PLAY},
      {"KESTA_STORE", KESTA_STORE},
      {"KESTA_MORECOINS", KESTA_MORECOINS},
      {"KESTA_OPTIONS", KESTA_OPTIONS},
      {"KESTA_COSTUMES", KESTA_COSTUMES},
      {"KESTA_MISSIONS", KESTA_MISSIONS},
      {"KESTA_ACHIEVEMENTS", KESTA_ACHIEVEMENTS},
  }};
  return kAll;
}

const CutsceneCameraTransform* Find(std::string_view name) {
  for (const Named& n : All()) {
    if (name == n.name) return &n.placement;
  }
  return nullptr;
}

}  // namespace CameraPlacements
