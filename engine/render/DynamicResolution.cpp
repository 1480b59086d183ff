#include "engine/render/DynamicResolution.hpp"

#include <algorithm>

namespace engine {

float DynamicResolution::Update(float frameSeconds) {
  if (wait_ <= 0.0f) wait_ = tuning_.calmBefore;
  windowTime_ += frameSeconds;
  ++windowFrames_;
  if (frameSeconds > tuning_.budget) ++overFrames_;
  if (trialing_) trialTime_ += frameSeconds;
  if (windowTime_ < tuning_.judgeOver) return scale_;

  // Most frames, not their average, so that one hitch (a garbage collection,
  // a tab switch) does not cost a step.
  const bool over = overFrames_ * 2 > windowFrames_;
  const float judged = windowTime_;
  windowTime_ = 0.0f;
  windowFrames_ = 0;
  overFrames_ = 0;
  if (over) {
    calmTime_ = 0.0f;
    // A raise that did not hold: back down, and be slower to try again.
    if (trialing_) wait_ = std::min(wait_ * 2.0f, tuning_.longestWait);
    trialing_ = false;
    scale_ = std::max(tuning_.lowest, scale_ - tuning_.step);
    return scale_;
  }
  calmTime_ += judged;
  // A raise that held for as long as a judgement and its calm: proven.
  if (trialing_ && trialTime_ >= tuning_.calmBefore) {
    trialing_ = false;
    wait_ = tuning_.calmBefore;
  }
  if (scale_ < 1.0f && calmTime_ >= wait_) {
    calmTime_ = 0.0f;
    scale_ = std::min(1.0f, scale_ + tuning_.step);
    trialing_ = true;
    trialTime_ = 0.0f;
  }
  return scale_;
}

}  // namespace engine
