#include "ui/UiComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "ui/AlertBox.hpp"
#include "ui/GameOverPopUp.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/MenuNotEnoughCoins.hpp"
#include "ui/MenuPause.hpp"
#include "ui/MenuPlay.hpp"
#include "ui/MenuTopBar.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/RevivePopUp.hpp"
#include "ui/VideoRewardHelper.hpp"

void RegisterUiComponents(engine::ComponentRegistry& registry) {
  registry.Register<NMenuManager>("NMenuManager");
  registry.Register<MenuTopBar>("MenuTopBar");
  registry.Register<AlertBox>("AlertBox");
  registry.Register<MenuMain2>("MenuMain2");
  registry.Register<MenuPlay>("MenuPlay");
  registry.Register<MenuPause>("MenuPause");
  registry.Register<GameOverPopUp>("GameOverPopUp");
  registry.Register<RevivePopUp>("RevivePopUp");
  registry.Register<MenuNotEnoughCoins>("MenuNotEnoughCoins");
  registry.Register<VideoRewardHelper>("VideoRewardHelper");
}
