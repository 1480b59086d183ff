/*
 * Drives the ClipPlayer on the same object and remembers which clip it was last told to play. Once
 * clipPlayer() has found the player it sets driven_, which stops the player from stepping itself,
 * so time advances once per frame, from Update here. Play and CrossFade forward to the player and
 * record the clip as current_, and the queries ask the player about that clip. A clip started on
 * the player directly does not change current_.
 */
#include "engine/anim/Animator.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {
// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;
}

ClipPlayer* Animator::clipPlayer() const {
  // Only a found player is cached. While there is none, each call looks again, so one added later
  // is still picked up.
  if (player_) return player_;
  player_ = GetComponent<ClipPlayer>();
  if (player_) {
    player_->driven_ = true;
  } else if (!reportedMissing_) {
    reportedMissing_ = true;
    Log::Warning("Animator on \"{}\": no ClipPlayer on the object", sceneObject().name());
  }
  return player_;
}

void Animator::Configure(const JsonValue& json) { speed_ = json["speed"].AsFloat(speed_); }

void Animator::Awake() { clipPlayer(); }

void Animator::Update() {
  if (ClipPlayer* p = clipPlayer()) p->Step(Time::deltaTime * speed_);
}

void Animator::OnDestroy() {
  // The clip player may outlive us; then it goes back to stepping itself.
  if (player_) player_->driven_ = false;
  player_ = nullptr;
}

void Animator::Play(ClipId id) {
  ClipPlayer* p = clipPlayer();
  // An id that names no clip leaves both the mix and the current state as they were.
  if (!p || !id) return;
  p->Play(id);
  current_ = id;
}

void Animator::CrossFade(ClipId id, float duration) {
  ClipPlayer* p = clipPlayer();
  if (!p || !id) return;
  p->CrossFade(id, duration);
  current_ = id;
}

void Animator::Play(std::string_view name) {
  if (ClipPlayer* p = clipPlayer()) Play(p->Find(name));
}

void Animator::CrossFade(std::string_view name, float duration) {
  if (ClipPlayer* p = clipPlayer()) CrossFade(p->Find(name), duration);
}

const std::string& Animator::CurrentStateName() const {
  const ClipPlayer* p = clipPlayer();
  return p ? p->Name(current_) : kNoState;
}

double Animator::NormalizedTime() const {
  const ClipPlayer* p = clipPlayer();
  return p ? p->NormalizedTime(current_) : 0.0;
}

bool Animator::IsInTransition() const {
  const ClipPlayer* p = clipPlayer();
  return p && p->IsFadingIn(current_);
}

float Animator::BlendWeight() const {
  const ClipPlayer* p = clipPlayer();
  return p ? p->Weight(current_) : 0.0f;
}

}  // namespace engine
