/*
 * Enters the interface's component classes in the registry, each under a string equal to its class
 * name, so that a component can be asked for by name. Register takes the class as a template
 * argument, which is why the header of each class is included.
 */
#include "ui/UiComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "player/BMXDinosaursManager.hpp"
#include "ui/AlertBox.hpp"
#include "ui/ButtonSoundController.hpp"
#include "ui/ColorChange.hpp"
#include "ui/GameOverPopUp.hpp"
#include "ui/IdleDinosaursManager.hpp"
#include "ui/ImageFade.hpp"
#include "ui/MenuDinosaursSelect.hpp"
#include "ui/MenuMain2.hpp"
#include "ui/MenuNotEnoughCoins.hpp"
#include "ui/MenuOptions.hpp"
#include "ui/MenuPause.hpp"
#include "ui/MenuPlay.hpp"
#include "ui/MenuTopBar.hpp"
#include "ui/NMenuManager.hpp"
#include "ui/RevivePopUp.hpp"
#include "ui/TextPulse.hpp"
#include "ui/VideoRewardHelper.hpp"

void RegisterUiComponents(engine::ComponentRegistry& registry) {
  // The string, not the class, is what scene data refers to: a class may be renamed here freely,
  // but a changed string no longer matches scenes written with the old one. A new component needs
  // both its header and a line here.
  registry.Register<NMenuManager>("NMenuManager");
  registry.Register<MenuTopBar>("MenuTopBar");
  registry.Register<AlertBox>("AlertBox");
  registry.Register<MenuMain2>("MenuMain2");
  registry.Register<MenuPlay>("MenuPlay");
  registry.Register<MenuPause>("MenuPause");
  registry.Register<MenuOptions>("MenuOptions");
  registry.Register<MenuDinosaursSelect>("MenuDinosaursSelect");
  registry.Register<BMXDinosaursManager>("BMXDinosaursManager");
  registry.Register<IdleDinosaursManager>("IdleDinosaursManager");
  registry.Register<TextPulse>("TextPulse");
  registry.Register<ImageFade>("ImageFade");
  registry.Register<ColorChange>("ColorChange");
  registry.Register<ButtonSoundController>("ButtonSoundController");
  registry.Register<GameOverPopUp>("GameOverPopUp");
  registry.Register<RevivePopUp>("RevivePopUp");
  registry.Register<MenuNotEnoughCoins>("MenuNotEnoughCoins");
  registry.Register<VideoRewardHelper>("VideoRewardHelper");
}
