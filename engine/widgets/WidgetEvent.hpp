#pragma once
// The actions a widget runs when it is pressed or changed, registered by code.
// A copy starts without actions: they belong to whoever added them, and a
// copied widget (a template instance) gets its own from its own screen.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class WidgetEvent {
 public:
  using Action = std::function<void(Args...)>;
  using Id = std::uint32_t;

  WidgetEvent() = default;
  WidgetEvent(const WidgetEvent&) {}
  WidgetEvent& operator=(const WidgetEvent&) { return *this; }

  Id AddListener(Action action) {
    actions_.push_back({++lastId_, std::move(action)});
    return lastId_;
  }
  void RemoveListener(Id id) {
    std::erase_if(actions_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { actions_.clear(); }
  std::size_t listenerCount() const { return actions_.size(); }

  // An action may add or remove actions, or destroy the widget's object
  // (destruction waits for the end of the frame); the actions run are those
  // registered when the event began.
  void Invoke(Args... args) const {
    if (actions_.empty()) return;
    const std::vector<Entry> running = actions_;
    for (const Entry& e : running) e.action(args...);
  }

 private:
  struct Entry {
    Id id;
    Action action;
  };
  std::vector<Entry> actions_;
  Id lastId_ = 0;
};

}  // namespace engine
