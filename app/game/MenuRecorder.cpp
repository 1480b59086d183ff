#include "MenuRecorder.hpp"

#include "core/TempData.hpp"
#include "engine/scene/SceneObject.hpp"
#include "persistence/SaveData.hpp"
#include "ui/AlertBox.hpp"
#include "ui/IMenu.hpp"
#include "ui/MenuDinosaursSelect.hpp"
#include "ui/NMenuManager.hpp"

MenuRecorder::~MenuRecorder() { Detach(); }

void MenuRecorder::Attach() {
  attached_ = true;
  NMenuManager::PushObserver = this;
  revives_ = TempData::BoughtResurrectionsThisRun;
  coins_ = SaveData::Coins();
  for (int i = 0; i < SaveData::CharacterCount; ++i) {
    unlocked_[static_cast<std::size_t>(i)] = SaveData::IsCharacterUnlocked(i);
  }
}

void MenuRecorder::Detach() {
  if (!attached_) return;
  attached_ = false;
  // A purchase just before the end still counts.
  LookAtLocks();
  NMenuManager::PushObserver = nullptr;
}

void MenuRecorder::OnPushed(const IMenu& menu) {
  menus_.push_back(menu.sceneObject().name());
  if (menus_.size() > kMenusKept) menus_.pop_front();
  LookAtLocks();
}

void MenuRecorder::LookAtLocks() {
  for (int i = 0; i < SaveData::CharacterCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool unlocked = SaveData::IsCharacterUnlocked(i);
    if (unlocked && !unlocked_[at]) purchases_.push_back(i);
    unlocked_[at] = unlocked;
  }
}

void MenuRecorder::Step() {
  if (!attached_) return;
  // A revive counts in the run's counter; a paid one takes its price from
  // the balance in the same frame, a video's costs nothing. Nothing else
  // moves the balance while the rider lies dead.
  const int revives = TempData::BoughtResurrectionsThisRun;
  const int coins = SaveData::Coins();
  if (revives > revives_) {
    if (coins < coins_) {
      ++paid_;
      video_ += revives - revives_ - 1;
    } else {
      video_ += revives - revives_;
    }
  }
  revives_ = revives;
  coins_ = coins;

  // Dinosaurs are bought only on the character select.
  if (const NMenuManager* menus = NMenuManager::Instance()) {
    if (dynamic_cast<const MenuDinosaursSelect*>(menus->TopMenu())) LookAtLocks();
  }

  // A message shown: the box went up, or it went on to another message
  // (the queue shrank, or the text changed).
  const AlertBox* box = AlertBox::Instance();
  const auto& current = box ? box->currentMessage() : std::optional<AlertBox::MessageBoxMessage>{};
  const std::size_t queued = box ? box->queued() : 0;
  if (current && (!alertUp_ || queued < alertsQueued_ || current->Title != alertTitle_ ||
                  current->Message != alertMessage_)) {
    alerts_.push_back(current->Title);
  }
  alertUp_ = current.has_value();
  alertsQueued_ = queued;
  alertTitle_ = current ? current->Title : std::string();
  alertMessage_ = current ? current->Message : std::string();
}

nlohmann::json MenuRecorder::ToJson() const {
  return {{"menus", nlohmann::json(std::vector<std::string>(menus_.begin(), menus_.end()))},
          {"revives", {{"paid", paid_}, {"video", video_}}},
          {"purchases", purchases_},
          {"alerts", alerts_}};
}
