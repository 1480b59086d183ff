#pragma once
#include "engine/audio/AudioBackend.hpp"

#include <memory>

namespace engine {

// The backend every audio source plays on: silent until the platform
// installs a device. Sources hold voices on it, so it is swapped only while
// no voice exists (at start-up, before the scene is built).
class Audio {
 public:
  static AudioBackend& Backend();

  // False (logged, nothing changed) while voices exist. Null installs a
  // fresh silent backend.
  static bool SetBackend(std::unique_ptr<AudioBackend> backend);

  // For the desktop target: plays through the default sound device when one
  // opens (OpenAL), else stays silent. True when a device opened.
  static bool OpenDevice();
  // No device is open: headless, tests, or a machine without sound.
  static bool IsSilent();

  // Voices go through here so the swap above can be refused safely.
  static AudioBackend::Voice CreateVoice();
  static void DestroyVoice(AudioBackend::Voice voice);
  static int liveVoices();
};

}  // namespace engine
