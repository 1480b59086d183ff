#pragma once
// A first-in first-out queue in one ring of storage. Unlike std::deque, which
// frees and takes a block as its front and back move on, it allocates only
// when it holds more than ever before: a queue that is filled and drained
// for a whole run settles at its longest and allocates no more.
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <typename T>
class RingQueue {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const T& operator*() const { return queue_->at(index_); }
    const T* operator->() const { return &queue_->at(index_); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    friend class RingQueue;
    const_iterator(const RingQueue* queue, std::size_t index) : queue_(queue), index_(index) {}
    const RingQueue* queue_ = nullptr;
    std::size_t index_ = 0;
  };

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  // The storage is kept: clearing is not shrinking.
  void clear() { head_ = size_ = 0; }

  void push_back(const T& value) {
    if (size_ == ring_.size()) Grow();
    ring_[(head_ + size_) % ring_.size()] = value;
    ++size_;
  }
  // Front and pop_front of an empty queue are errors, as for std::deque.
  const T& front() const { return ring_[head_]; }
  void pop_front() {
    head_ = (head_ + 1) % ring_.size();
    --size_;
  }

  // The i-th from the front.
  const T& at(std::size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  void Grow() {
    std::vector<T> bigger(ring_.empty() ? 16 : ring_.size() * 2);
    for (std::size_t i = 0; i < size_; ++i) bigger[i] = at(i);
    ring_.swap(bigger);
    head_ = 0;
  }

  std::vector<T> ring_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace engine
