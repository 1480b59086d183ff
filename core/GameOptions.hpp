#pragma once
// The player's options as a whole: read from saved data into the run state
// and the key table, written back, and listed for the run summary. Volumes,
// sensitivity and the play flags live in TempData, haptics in saved data
// alone (the buzz reads it there), keys in KeyBindings.
#include <nlohmann/json_fwd.hpp>

class GameOptions {
 public:
  GameOptions() = delete;

  static void Load();
  static void Save();
  // {"music": 1, "sound": 1, "sensitivity": 0.5, "haptics": true,
  //  "reduced_motion": false, "relaxed_speed": false, "larger_text": false,
  //  "keys": {"Left": "LeftArrow", ...}}: what is in force now.
  static nlohmann::json Snapshot();
};
