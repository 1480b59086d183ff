/*
 * Holds a sound's samples, given at once or made by a function on the first call of samples, while
 * its length is known from the start.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>

namespace engine {

// frames_ is declared before samples_, so it is counted before the move; 5 samples in 2 channels
// count as 2 frames.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : name_(std::move(name)),
      // A clip with a nonsense rate or layout still answers sane lengths.
      frequency_(std::max(frequency, 1)),
      channels_(std::max(channels, 1)),
      frames_(samples.size() / static_cast<std::size_t>(channels_)),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::size_t frames, int frequency, int channels, Make make)
    : name_(std::move(name)),
      frequency_(std::max(frequency, 1)),
      channels_(std::max(channels, 1)),
      frames_(frames),
      make_(std::move(make)) {}

// call_once lets one thread make the samples while others wait for them.
const std::vector<float>& AudioClip::samples() const {
  std::call_once(once_, [this] {
    if (!make_) return;
    samples_ = make_();
    samples_.resize(frames_ * static_cast<std::size_t>(channels_), 0.0f);
    make_ = nullptr;
  });
  return samples_;
}

bool AudioClip::samplesMade() const { return !make_; }

std::size_t AudioClip::frameCount() const { return frames_; }

float AudioClip::length() const { return static_cast<float>(static_cast<double>(frameCount()) / frequency_); }

}  // namespace engine
