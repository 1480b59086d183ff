#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Sound data: interleaved samples in -1..1 at a sample rate. Clips are made
// once and shared read-only between sources (and the backend's buffers).
class AudioClip {
 public:
  using Make = std::function<std::vector<float>()>;

  AudioClip(std::string name, std::vector<float> samples, int frequency, int channels);
  // A clip of `frames` whose samples `make` gives on first use (cut or padded
  // to that length): its length is known before any of them is made.
  AudioClip(std::string name, std::size_t frames, int frequency, int channels, Make make);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const;
  // The samples exist (they were given, or something has asked for them).
  bool samplesMade() const;
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames: one sample per channel.
  std::size_t frameCount() const;
  // Seconds at pitch 1.
  float length() const;

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::size_t frames_;
  mutable std::once_flag once_;
  mutable Make make_;
  mutable std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
