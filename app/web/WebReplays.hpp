#pragma once
// The page's recorded runs: the last five and the best, base64 in
// localStorage items of their own ("pedalosaur.replay.N", ".best") within
// kCapChars together, so they never crowd out the save; a run that does not
// fit is dropped, never the save. The export button downloads the last.
#include "core/IRunExport.hpp"

#include <cstddef>
#include <string>

class ReplayRecorder;

class WebReplays final : public IRunExport {
 public:
  static constexpr int kKeep = 5;
  static constexpr std::size_t kCapChars = 256 * 1024;

  explicit WebReplays(const ReplayRecorder& recorder) : recorder_(recorder) {}
  // After each frame: a run just finished is kept.
  void AfterFrame();
  void ExportLastRun() override;

 private:
  const ReplayRecorder& recorder_;
  int kept_ = 0;
};

// base64 of bytes, for the page, and back (empty for a bad digit).
std::string Base64(const std::string& bytes);
std::string FromBase64(const std::string& text);

// Plays a replay file to its end on a scene of its own, headless, and
// answers JSON: {"played", "checks", "checks_passed", "frames_played",
// "divergence"} or {"refused": why}. Only before the page's game starts.
std::string ReplayCheck(const std::string& bytes);
