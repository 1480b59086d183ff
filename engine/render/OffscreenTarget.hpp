#pragma once
// A framebuffer of our own (colour and depth), for pictures taken without a
// visible window; GL pictures of a hidden window are not reliable.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Needs a current context; false (logged) when the driver refuses.
  bool Create(int width, int height);
  void Bind() const;
  static void BindDefault();
  // Waits until the frames drawn so far are done. Nothing presents a
  // picture's frames, so without this the driver queues every one of them,
  // and their buffers, until the picture is read.
  static void FinishFrames();

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();

  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

// RGBA rows of the bound framebuffer, top row first, as pictures are stored.
std::vector<std::uint8_t> ReadPixels(int width, int height);
// False (logged) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
