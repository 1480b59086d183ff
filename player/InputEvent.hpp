#pragma once
#include "engine/base/Log.hpp"

#include <array>
#include <cstddef>
#include <type_traits>

class InputManager;

// An event of the input manager: a short list of handlers called in the order
// they subscribed. Handlers are plain (target, function) pairs in a fixed
// array, so subscribing and raising never touch the heap.
//
//   input->TouchSwipe.Add<&GamePlayer::OnSwipeReceived>(this);   // when it starts
//   input->TouchSwipe.Remove<&GamePlayer::OnSwipeReceived>(this);  // before it goes
//
// A member handler takes (InputManager& sender, Arg) or just (Arg). An
// overloaded handler is picked by naming its class first:
//
//   input->TouchDoubleTap.Add<GamePlayer, &GamePlayer::OnDoubleTap>(this);
template <typename Arg>
class InputEvent {
 public:
  using Handler = void (*)(void* target, InputManager& sender, Arg arg);
  static constexpr std::size_t Capacity = 8;

  // False, with a warning, when the list is full.
  bool Add(void* target, Handler handler) {
    if (count_ == Capacity) {
      engine::Log::Warning("An input event already has {} handlers; one more was not added", Capacity);
      return false;
    }
    entries_[count_++] = Entry{target, handler};
    return true;
  }

  // Removes the latest subscription of this pair; false when there is none.
  bool Remove(void* target, Handler handler) {
    for (std::size_t i = count_; i-- > 0;) {
      if (entries_[i].target == target && entries_[i].handler == handler) {
        for (std::size_t j = i + 1; j < count_; ++j) entries_[j - 1] = entries_[j];
        entries_[--count_] = Entry{};
        return true;
      }
    }
    return false;
  }

  template <auto Method, typename T>
  bool Add(T* target) {
    return Add(target, &Call<Method, T>);
  }
  template <auto Method, typename T>
  bool Remove(T* target) {
    return Remove(target, &Call<Method, T>);
  }
  template <typename T, void (T::*Method)(InputManager&, Arg)>
  bool Add(T* target) {
    return Add(target, &Call<Method, T>);
  }
  template <typename T, void (T::*Method)(InputManager&, Arg)>
  bool Remove(T* target) {
    return Remove(target, &Call<Method, T>);
  }

  // Handlers that subscribe or leave while it runs take effect from the next
  // raise: it calls the list as it was when it began.
  void Raise(InputManager& sender, Arg arg) const {
    const std::array<Entry, Capacity> snapshot = entries_;
    const std::size_t count = count_;
    for (std::size_t i = 0; i < count; ++i) snapshot[i].handler(snapshot[i].target, sender, arg);
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  struct Entry {
    void* target = nullptr;
    Handler handler = nullptr;
  };

  template <auto Method, typename T>
  static void Call(void* target, InputManager& sender, Arg arg) {
    T* self = static_cast<T*>(target);
    if constexpr (std::is_invocable_v<decltype(Method), T*, InputManager&, Arg>) {
      (self->*Method)(sender, arg);
    } else {
      (self->*Method)(arg);
    }
  }

  std::array<Entry, Capacity> entries_{};
  std::size_t count_ = 0;
};
