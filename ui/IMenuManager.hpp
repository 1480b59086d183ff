#pragma once
#include "engine/scene/Component.hpp"

// The screens' requests of whatever manages the menus. An operation a
// manager does not provide logs an error naming it and does nothing: a
// screen asking for a menu that does not exist must not take the frame down.
class IMenuManager : public engine::Component {
 public:
  virtual void DisplayDinosaurSelect();
  virtual void DisplayEventMenu();
  virtual void DisplayLevelEndMenu();
  virtual void DisplayMainMenu();
  virtual void DisplayNotEnoughCoinsMenu(int cost);
  virtual void DisplayPauseMenu();
  virtual void DisplayPlayMenu();
  virtual void HideNotEnoughCoinsMenu();
  virtual void PopMenu();

 protected:
  IMenuManager() = default;
  IMenuManager(const IMenuManager& other) = default;

  static void NotImplemented(const char* operation);
};
