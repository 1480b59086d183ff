#pragma once
// Checks the shipped level data and the templates beyond what the loaders
// refuse: that every location can always be drawn from, that the tutorial
// reads right, and that every template the game names exists with the
// colliders its role needs. Reads the current resource root.
#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <string>
#include <vector>

struct LevelDataReport {
  std::size_t tiles = 0;
  std::size_t segments = 0;
  std::size_t templates = 0;
  // Location name -> segments allowed at each speed step.
  std::map<std::string, std::array<int, 8>> segmentsPerLocation;
  std::vector<std::string> problems;

  nlohmann::json ToJson() const;
};

LevelDataReport ValidateLevelData();
