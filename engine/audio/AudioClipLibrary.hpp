#pragma once
#include "engine/audio/AudioClip.hpp"

#include <string>
#include <string_view>

namespace engine {

// Clips by name, for scene data that names its sounds ("clip": "Coin").
// The game fills it at start-up (its clips are made, not loaded); a name
// added again replaces the clip for later lookups only.
class AudioClipLibrary {
 public:
  static void Add(AudioClipPtr clip);
  // Null when no clip has that name.
  static AudioClipPtr Find(std::string_view name);
  static bool Has(std::string_view name);
  static std::size_t size();
  static void Clear();
};

}  // namespace engine
