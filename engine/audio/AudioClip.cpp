#include "engine/audio/AudioClip.hpp"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      // A clip with a nonsense rate or layout still answers sane lengths.
      frequency_(std::max(frequency, 1)),
      channels_(std::max(channels, 1)) {}

std::size_t AudioClip::frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }

float AudioClip::length() const { return static_cast<float>(static_cast<double>(frameCount()) / frequency_); }

}  // namespace engine
