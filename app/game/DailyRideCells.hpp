#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

class stCell;

// The first cells the rider rides through on the game's first daily ride,
// up to its first crash, each as its tile, type and sub-theme: what every device must draw alike on
// the same day. Looks at the rider's cell once a frame.
class DailyRideCells {
 public:
  static constexpr std::size_t kCells = 50;

  // After every frame.
  void AfterFrame();

  // ["tile / type / sub-theme", ...]: up to kCells, fewer when the rider
  // crashed sooner; empty when no daily ride was ridden.
  nlohmann::json ToJson() const;

 private:
  const stCell* last_ = nullptr;
  bool riding_ = false;
  bool over_ = false;
  std::vector<std::string> cells_;
};
