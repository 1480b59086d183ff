#include "game/GameWiring.hpp"

#include "player/GamePlayer.hpp"
#include "services/AdManager.hpp"
#include "track/GameManager.hpp"
#include "track/TrkSegmentManager.hpp"
#include "ui/AlertBox.hpp"
#include "ui/MenuAudio.hpp"
#include "ui/NMenuManager.hpp"

void WireGameScene(engine::Scene& /*scene*/) {
  // The managers are the scene's single instances; the scene is where they
  // were just made, so their look-ups answer for it.
  if (GameManager* game = GameManager::Instance()) game->SetPlayer(GamePlayer::Instance());
  if (NMenuManager* menus = NMenuManager::Instance()) {
    menus->audio = &MenuAudio::Instance();
    // Segment locks outlive runs and menus; so does the menu manager.
    TrkSegmentManager::SetLockHost(menus);
    if (GamePlayer* player = GamePlayer::Instance()) player->SetMenuHooks(menus);
  }
  // The advert manager's messages (offline, no video) belong in the game's
  // dialog, over which the revive countdown stands still.
  if (AdManager* ads = AdManager::Instance()) ads->SetAlertPresenter(&AlertBox::Presenter());
}
