/*
 * Gives each menu request a default body that only logs an error with the operation's name, so a
 * manager overrides just the operations it supports and an unsupported request returns normally to
 * the screen.
 */
#include "ui/IMenuManager.hpp"

#include "engine/base/Log.hpp"

void IMenuManager::NotImplemented(const char* operation) {
  engine::Log::Error("IMenuManager: {} is not implemented", operation);
}

void IMenuManager::DisplayDinosaurSelect() { NotImplemented("DisplayDinosaurSelect"); }
void IMenuManager::DisplayEventMenu() { NotImplemented("DisplayEventMenu"); }
void IMenuManager::DisplayLevelEndMenu() { NotImplemented("DisplayLevelEndMenu"); }
void IMenuManager::DisplayMainMenu() { NotImplemented("DisplayMainMenu"); }
// The cost is left unnamed because the default only reports the call.
void IMenuManager::DisplayNotEnoughCoinsMenu(int /*cost*/) { NotImplemented("DisplayNotEnoughCoinsMenu"); }
void IMenuManager::DisplayPauseMenu() { NotImplemented("DisplayPauseMenu"); }
void IMenuManager::DisplayPlayMenu() { NotImplemented("DisplayPlayMenu"); }
void IMenuManager::HideNotEnoughCoinsMenu() { NotImplemented("HideNotEnoughCoinsMenu"); }
void IMenuManager::PopMenu() { NotImplemented("PopMenu"); }
