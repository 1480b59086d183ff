/*
 * Drives one frame by calling the time, input, scene and routine steps in a fixed sequence; the
 * input and render hooks may stay unset.
 */
#include "engine/scene/FrameLoop.hpp"

#include "engine/base/Routine.hpp"
#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

void FrameLoop::Step(float dt) {
  Time::BeginFrame(dt);
  Input::Feed::BeginFrame();
  if (pumpInput) pumpInput();
  scene_.Update();
  Routines::ResumeFramePhase();
  scene_.LateUpdate();
  if (render) render();
  Routines::ResumeEndOfFramePhase();
  scene_.EndFrame();
}

}  // namespace engine
