#pragma once
// Plays and cross-fades the clips of the ClipPlayer on the same object, on a
// clock of its own: the animator's speed scales everything it advances (clip
// times and fades), and a disabled animator advances nothing, so its clips
// wait where they are. Both components address the same clips.
#include "engine/anim/ClipPlayer.hpp"
#include "engine/scene/Component.hpp"

#include <string>
#include <string_view>

namespace engine {

class Animator final : public ComponentOf<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& other) : ComponentOf(other), speed_(other.speed_) {}
  Animator& operator=(const Animator&) = delete;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // The clip player's Play and CrossFade (seconds of the animator's clock);
  // the clip becomes the current state.
  void Play(ClipId id);
  void CrossFade(ClipId id, float duration);
  void Play(std::string_view name);
  void CrossFade(std::string_view name, float duration);

  // The state last played or faded to; "" and an empty id before the first.
  const std::string& CurrentStateName() const;
  ClipId currentState() const { return current_; }
  // Of the current state: completed loops plus the fraction of this one; a
  // one-shot that has ended stays at 1.
  double NormalizedTime() const;
  // While the current state is still fading in.
  bool IsInTransition() const;
  // The current state's weight in the mix (1 once a fade has ended).
  float BlendWeight() const;

  // Null (logged once) when the object has no clip player.
  ClipPlayer* clipPlayer() const;

  // Field "speed".
  void Configure(const JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::Clips; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  mutable ClipPlayer* player_ = nullptr;
  mutable bool reportedMissing_ = false;
  float speed_ = 1.0f;
  ClipId current_;
};

}  // namespace engine
