#pragma once
#include "core/CutsceneCameraTransform.hpp"

#include <array>
#include <string_view>

// Every stored menu view. The two main-menu views live on the placement type
// itself (the game manager uses them); the others are kept here for the menus.
namespace CameraPlacements {

inline constexpr CutsceneCameraTransform KESTA_MAINMENU = CutsceneCameraTransform::KESTA_MAINMENU();
inline constexpr CutsceneCameraTransform MAIN_MENU_FIRST_PLAY =
    CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY();
inline constexpr CutsceneCameraTransform KESTA_STORE{
    {0.23f, 0.58f, -1.5f}, {17.0f, 134.0f, 0.0f}, 34.71f};
inline constexpr CutsceneCameraTransform KESTA_MORECOINS{
    {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 34.71f};
inline constexpr CutsceneCameraTransform KESTA_OPTIONS{
    {0.1f, 0.71f, 0.33f}, {14.0f, 180.0f, 0.0f}, 34.71f};
inline constexpr CutsceneCameraTransform KESTA_COSTUMES{
    {0.2563308f, 0.4140425f, -1.957166f}, {15.0f, 245.0f, 0.0f}, 34.71f};
inline constexpr CutsceneCameraTransform KESTA_MISSIONS{
    {-0.25f, 0.416f, -1.48f}, {28.0f, -58.0f, -1.481f}, 34.71f};
inline constexpr CutsceneCameraTransform KESTA_ACHIEVEMENTS{
    {-0.72f, 0.55f, -1.2f}, {27.0f, 243.0f, -1.2f}, 34.71f};

struct Named {
  const char* name;
  CutsceneCameraTransform placement;
};

// All of them, in the order above.
const std::array<Named, 8>& All();

// The placement of that name, or null.
const CutsceneCameraTransform* Find(std::string_view name);

}  // namespace CameraPlacements
