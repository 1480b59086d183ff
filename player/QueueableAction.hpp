#pragma once
#include <array>
#include <cstddef>

enum class QueueableActionType : int { JUMP = 0 };

// A swipe that came too early to act on, kept for a moment in case it can
// act soon (a jump asked for just before landing).
struct QueueableAction {
  QueueableActionType Type = QueueableActionType::JUMP;
  // Game time when it was queued.
  float TimeOfArrival = 0.0f;
};

// Buffered actions in arrival order. A fixed ring: queueing never allocates,
// and when full the oldest gives way (it would be the first to expire).
class ActionQueue {
 public:
  static constexpr std::size_t Capacity = 8;

  void Add(const QueueableAction& action) {
    if (count_ == Capacity) DropFront();
    slots_[(head_ + count_) % Capacity] = action;
    ++count_;
  }

  // Drops every action older than maxAge at time `now`; the oldest come first.
  void DropOlderThan(float now, float maxAge) {
    while (count_ > 0 && now - slots_[head_].TimeOfArrival > maxAge) DropFront();
  }

  // Takes out the newest action of that type; false when there is none.
  bool TakeNewest(QueueableActionType type) {
    for (std::size_t i = count_; i-- > 0;) {
      if (slots_[(head_ + i) % Capacity].Type != type) continue;
      for (std::size_t j = i + 1; j < count_; ++j) {
        slots_[(head_ + j - 1) % Capacity] = slots_[(head_ + j) % Capacity];
      }
      --count_;
      return true;
    }
    return false;
  }

  bool Contains(QueueableActionType type) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (slots_[(head_ + i) % Capacity].Type == type) return true;
    }
    return false;
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void clear() { head_ = count_ = 0; }

 private:
  void DropFront() {
    head_ = (head_ + 1) % Capacity;
    --count_;
  }

  std::array<QueueableAction, Capacity> slots_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};
