/*
 * Holds the named menu views in one constant table built at compile time and searches it from
 * front to back; the pointers it hands out stay valid until the program ends.
 */
#include "player/CameraPlacements.hpp"

namespace CameraPlacements {

const std::array<Named, 8>& All() {
  using T = CutsceneCameraTransform;
  static constexpr std::array<Named, 8> kAll{{
      {"KESTA_MAINMENU", T::KESTA_MAINMENU()},
      {"MAIN_MENU_FIRST_PLAY", T::MAIN_MENU_FIRST_PLAY()},
      {"KESTA_STORE", T::KESTA_STORE()},
      {"KESTA_MORECOINS", T::KESTA_MORECOINS()},
      {"KESTA_OPTIONS", T::KESTA_OPTIONS()},
      {"KESTA_COSTUMES", T::KESTA_COSTUMES()},
      {"KESTA_MISSIONS", T::KESTA_MISSIONS()},
      {"KESTA_ACHIEVEMENTS", T::KESTA_ACHIEVEMENTS()},
  }};
  return kAll;
}

// The match is exact, so "kesta_store" gives null.
const CutsceneCameraTransform* Find(std::string_view name) {
  for (const Named& n : All()) {
    if (name == n.name) return &n.placement;
  }
  return nullptr;
}

}  // namespace CameraPlacements
