// The ring queue against std::deque over pushes and pops that wrap round the
// ring and make it grow while it is wrapped.
#include "engine/base/RingQueue.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace {

TEST(RingQueue, KeepsOrderThroughWrapsGrowthAndClears) {
  engine::RingQueue<int> queue;
  std::deque<int> expected;
  std::mt19937 rng(5);
  int next = 0;
  for (int round = 0; round < 3000; ++round) {
    // Runs of pushes longer than of pops, so the queue grows while wrapped.
    const int pushes = static_cast<int>(rng() % 7);
    const int pops = static_cast<int>(rng() % 6);
    for (int i = 0; i < pushes; ++i) {
      queue.push_back(next);
      expected.push_back(next++);
    }
    for (int i = 0; i < pops && !expected.empty(); ++i) {
      ASSERT_EQ(queue.front(), expected.front());
      queue.pop_front();
      expected.pop_front();
    }
    ASSERT_EQ(queue.size(), expected.size());
    ASSERT_EQ(queue.empty(), expected.empty());
    if (round % 500 == 499) {
      ASSERT_EQ(std::vector<int>(queue.begin(), queue.end()),
                std::vector<int>(expected.begin(), expected.end()));
      queue.clear();
      expected.clear();
    }
  }
  EXPECT_GT(next, 5000);
}

}  // namespace
