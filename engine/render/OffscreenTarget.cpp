/*
 * Keeps a framebuffer with colour and depth renderbuffers, and turns whatever framebuffer is bound
 * into a PNG. Create builds the target, Bind directs drawing into it, then ReadPixels copies the
 * result out for WritePng. ReadPixels takes no target, so the right one must still be bound when
 * it runs.
 */
#include "engine/render/OffscreenTarget.hpp"

#include "engine/base/Log.hpp"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#include <stb_image_write.h>

#include <cstring>

namespace engine {

OffscreenTarget::~OffscreenTarget() { Release(); }

// Zeroed names make a repeat call harmless, and a target never created makes no GL call here, so
// it can be destroyed without a context.
void OffscreenTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
}

bool OffscreenTarget::Create(int width, int height) {
  Release();
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // Judges the framebuffer bound at this moment, so it must come before the unbinding.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Offscreen framebuffer {}x{} incomplete: 0x{:x}", width, height,
               static_cast<unsigned>(status));
    Release();
    return false;
  }
  return true;
}

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void OffscreenTarget::BindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void OffscreenTarget::FinishFrames() { glFinish(); }

std::vector<std::uint8_t> ReadPixels(int width, int height) {
  const auto row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  // Rows must be packed tightly to fit the vector: at an alignment of 8, a width of 3 would pad
  // each 12-byte row to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom-up.
  std::vector<std::uint8_t> swap(row);
  // Height 5 swaps rows 0 and 4, then 1 and 3, and leaves 2. Height must be at least 1, as the
  // subtraction is unsigned.
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(height) - 1; top < bottom; ++top, --bottom) {
    std::memcpy(swap.data(), &pixels[top * row], row);
    std::memcpy(&pixels[top * row], &pixels[bottom * row], row);
    std::memcpy(&pixels[bottom * row], swap.data(), row);
  }
  // The picture is opaque whatever the blending left in alpha.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The size test runs first, so a short buffer never reaches the encoder; surplus bytes are
  // ignored.
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
      !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("Cannot write the picture {}", path);
    return false;
  }
  return true;
}

}  // namespace engine
