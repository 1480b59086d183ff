// The rider's animation once warm: a scripted ride (lane changes, jumps and
// falls, landings, slides, stumbles) driven through the rider's animation on
// the shipped riding model, with the per-frame check and the posing of every
// part. Counters report the heap allocations per frame, which must be 0.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/base/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "player/PlayerAnimation.hpp"

namespace {

// One frame of a two-second ride, by frame number within it.
void RideFrame(PlayerAnimation& anim, int frame) {
  switch (frame % 120) {
    case 5:
      anim.ChangeLane(true, true);
      break;
    case 30:
      anim.Jump();
      break;
    case 45:
      anim.DoubleJump();
      break;
    case 80:
      anim.JumpLand();
      break;
    case 90:
      anim.Slide(true);
      break;
    case 110:
      anim.Stumble(false);
      break;
    default:
      break;
  }
  const bool inAir = frame % 120 >= 30 && frame % 120 < 80;
  anim.JumpDrop(frame % 120 > 55 ? -2.0f : 2.0f, false, inAir ? 1.2f : 0.0f);
  anim.UpdateAnimationSpeeds(1.0f);
  anim.CheckRightAnimationPlaying(!inAir, PlayerState::Running);
}

void BM_RiderAnimationFrame(benchmark::State& state) {
  engine::RegisterEngineComponents(engine::ComponentRegistry::Global());
  engine::Resources::SetRoot(std::string(PEDALOSAUR_ASSET_DIR) + "/Resources");
  auto tmpl = engine::Resources::LoadTemplate("ToonDinosaurs/Velociraptor");
  if (!tmpl) {
    state.SkipWithError("rider template missing");
    return;
  }
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  PlayerAnimation anim(scene.Instantiate(*tmpl));
  int frame = 0;
  // Two rides to warm up: every clip has been found, started and posed.
  for (; frame < 240; ++frame) {
    RideFrame(anim, frame);
    loop.Step(1.0f / 60.0f);
  }
  const long allocations = bench::Allocations();
  for (auto _ : state) {
    RideFrame(anim, frame++);
    loop.Step(1.0f / 60.0f);
  }
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RiderAnimationFrame);

}  // namespace

BENCHMARK_MAIN();
