#pragma once
// How much of the drawable the 3D scene is drawn at, from the frame times:
// lower when frames stay over budget, higher again once they recover. Only
// the scene pays; the UI is always drawn at the full drawable.
//
// A display's refresh caps the frame rate, so a frame never shows being
// "well under" budget. A raise is therefore a trial after a calm spell: if
// it brings the frames over budget again, the scale drops back and the next
// trial waits twice as long.
namespace engine {

class DynamicResolution {
 public:
  struct Tuning {
    float budget = 1.0f / 55.0f;  // seconds a frame may take
    float lowest = 0.5f;
    float step = 0.125f;
    float judgeOver = 0.5f;   // seconds of frames judged together
    float calmBefore = 2.0f;  // seconds within budget before a trial raise
    float longestWait = 32.0f;
  };

  DynamicResolution() = default;
  explicit DynamicResolution(const Tuning& tuning) : tuning_(tuning) {}

  // One frame's time in seconds; answers the scale for the next frame, in
  // [lowest, 1].
  float Update(float frameSeconds);
  float scale() const { return scale_; }

 private:
  Tuning tuning_;
  float scale_ = 1.0f;
  float windowTime_ = 0.0f;
  int windowFrames_ = 0;
  int overFrames_ = 0;
  float calmTime_ = 0.0f;
  float wait_ = 0.0f;      // calm needed before the next raise
  bool trialing_ = false;  // the last change was a raise not yet proven
  float trialTime_ = 0.0f;
};

}  // namespace engine
