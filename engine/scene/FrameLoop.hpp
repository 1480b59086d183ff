#pragma once
#include <functional>

namespace engine {

class Scene;

// Runs one frame of a scene. The order is fixed and every platform uses it:
//   1. time advances; the platform (or a script, or a bot) writes the input state
//   2. Update of every component, in the order of the slots in ExecutionOrder.hpp
//   3. routines waiting for the next frame or for seconds resume
//   4. LateUpdate (camera follow reads where everything ended up)
//   5. render, when there is a window
//   6. routines waiting for the end of the frame resume; destroyed objects are freed
// Routines resume after Update so that a step they take sees this frame's
// state, and frees come last so nothing touched this frame dangles.
class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene) : scene_(scene) {}

  std::function<void()> pumpInput;  // step 1, after the input state's per-frame reset
  std::function<void()> render;     // step 5

  void Step(float dt);

 private:
  Scene& scene_;
};

}  // namespace engine
