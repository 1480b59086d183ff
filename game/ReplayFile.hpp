#pragma once
// A recorded run: what it started from, every input and time step of its
// frames, and the state checks taken each second of its game time.
//
// Binary, little-endian, counts as LEB128 varints: a run of ten minutes is
// a few kilobytes. Layout (format 1):
//   "PDRP" u8:format
//   str:build  u64:contentHash  u64:seed  u8:startAfterStep
//   varint:screenWidth varint:screenHeight f32:dpi f32×4:safeArea (top right bottom left)
//   str:savedValues (the settings store as text, every key)
//   varint:n { varint:frames f32:dt }*n            time steps, equal ones run-length encoded
//   varint:n { varint:frameGap u8:kind ... }*n     inputs, by kind (see Encode)
//   varint:n { varint:frameGap varint:second u64×kStateFields }*n
//   str:result (JSON: distance, score, coins, end)
//   u32:checksum (FNV-1a of every byte before it)
// str is a varint length and that many bytes.
#include "engine/base/EdgeInsets.hpp"
#include "engine/input/InputRecord.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fields a state check is made of, in order; a divergence names the
// first that differs.
inline constexpr std::array<const char*, 7> kStateFieldNames{
    "rider_position", "rider_speed", "score", "distance", "coins", "random", "cells"};
inline constexpr std::size_t kStateFields = kStateFieldNames.size();

struct ReplayStateCheck {
  long frame = 0;  // of the run, 0 the frame it started in; checked after it
  int second = 0;  // the whole second of run time it marks
  std::array<std::uint64_t, kStateFields> fields{};
  bool operator==(const ReplayStateCheck&) const = default;
};

struct ReplayInput {
  long frame = 0;
  engine::InputRecord record;
  bool operator==(const ReplayInput&) const = default;
};

class ReplayFile {
 public:
  static constexpr std::uint8_t kFormat = 1;

  std::string build;
  std::uint64_t contentHash = 0;
  std::uint64_t seed = 0;
  // The run began after the game manager's step of its first frame (a menu
  // routine started it), not before.
  bool startAfterStep = false;
  int screenWidth = 0;
  int screenHeight = 0;
  float dpi = 0.0f;
  engine::EdgeInsets safeArea;
  std::string savedValues;
  std::vector<float> steps;  // one per frame of the run
  std::vector<ReplayInput> inputs;
  std::vector<ReplayStateCheck> checks;
  std::string result;

  std::string Encode() const;
  // Nothing, and one line in `error`, for anything that is not a whole,
  // undamaged replay of a format this build reads. Never reads past `bytes`.
  static std::optional<ReplayFile> Decode(std::string_view bytes, std::string* error);
};
