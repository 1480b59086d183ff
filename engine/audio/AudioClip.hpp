#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data: interleaved samples in -1..1 at a sample rate. Clips are made
// once and shared read-only between sources (and the backend's buffers).
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int frequency, int channels);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames: one sample per channel.
  std::size_t frameCount() const;
  // Seconds at pitch 1.
  float length() const;

 private:
  std::string name_;
  std::vector<float> samples_;
  int frequency_;
  int channels_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
