/*
 * Answers the menu hooks without showing a menu: a resurrection offer goes straight to the death
 * menu, and a game over saves the coins and is counted.
 */
#include "core/IMenuManagerHooks.hpp"
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"

void HeadlessMenuManager::OpenResurrectionMenu(GamePlayer& player) { player.SendToDeathMenu(); }

void HeadlessMenuManager::OnGameOverMenuShow() {
  SaveData::SaveCoins();
  ++gameOvers_;
}

HeadlessMenuManager& HeadlessMenuManager::Instance() {
  static HeadlessMenuManager instance;
  return instance;
}
