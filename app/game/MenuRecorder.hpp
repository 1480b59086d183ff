#pragma once
#include "ui/IMenuObserver.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <deque>
#include <string>
#include <vector>

// What the menus did in a game, for the summary: the screens pushed (the
// last 50, in order), the revives by how they were had, the dinosaurs
// bought and the titles of the alerts shown. Watches the menu manager's
// pushes and looks at the run's counters once a frame.
class MenuRecorder final : public IMenuObserver {
 public:
  static constexpr std::size_t kMenusKept = 50;

  MenuRecorder() = default;
  MenuRecorder(const MenuRecorder&) = delete;
  MenuRecorder& operator=(const MenuRecorder&) = delete;
  ~MenuRecorder() override;

  // Starts watching: the saved locks as they are now are nobody's purchase.
  void Attach();
  void Detach();

  // After every frame.
  void Step();

  void OnPushed(const IMenu& menu) override;

  // {"menus": [...], "revives": {"paid", "video"}, "purchases": [...],
  //  "alerts": [...]}
  nlohmann::json ToJson() const;

 private:
  void LookAtLocks();

  bool attached_ = false;
  std::deque<std::string> menus_;
  int paid_ = 0, video_ = 0;
  std::vector<int> purchases_;
  std::vector<std::string> alerts_;
  // What the last frame saw.
  int revives_ = 0;
  int coins_ = 0;
  std::array<bool, 8> unlocked_{};
  bool alertUp_ = false;
  std::size_t alertsQueued_ = 0;
  std::string alertTitle_, alertMessage_;
};
