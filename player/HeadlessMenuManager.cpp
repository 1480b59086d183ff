/*
 * Answers the player controller without menus; SendToDeathMenu runs inside OpenResurrectionMenu,
 * so the decline has been delivered before that call returns.
 */
#include "persistence/SaveData.hpp"
#include "player/GamePlayer.hpp"
#include "player/IMenuManagerHooks.hpp"

void HeadlessMenuManager::OpenResurrectionMenu(GamePlayer& player) { player.SendToDeathMenu(); }

void HeadlessMenuManager::OnGameOverMenuShow() {
  SaveData::SaveCoins();
  ++m_GameOvers;
}

HeadlessMenuManager& HeadlessMenuManager::Instance() {
  static HeadlessMenuManager instance;
  return instance;
}
