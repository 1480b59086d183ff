/*
 * Blends animation clips by weight and writes the result to the transforms of the parts they
 * animate. Bind resolves clips, tracks and parts once; the playback calls edit the per-clip State
 * entries, and Step moves weights and times on before Apply writes the pose. Accumulate sums the
 * weighted tracks for both Apply and Rebase: Apply fills the weight left below 1 with the base
 * pose, while Rebase works backwards from the pose on display to a new base. States must be
 * changed before Rebase runs, since it solves for the weights it finds.
 */
#include "engine/anim/ClipPlayer.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Name returns a reference, so the empty name it gives for a bad id has to outlive the call.
const std::string kNoName;

Quaternion Scaled(const Quaternion& q, float w) { return Quaternion(q.w * w, q.x * w, q.y * w, q.z * w); }

Quaternion Added(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z);
}

// A weighted sum of rotations is not of unit length and can shrink to almost nothing; such a sum
// gives the identity instead of a division by about zero.
Quaternion Unit(const Quaternion& q) {
  const float len = std::sqrt(glm::dot(q, q));
  return len > math::Epsilon ? Scaled(q, 1.0f / len) : math::Identity();
}

}  // namespace

// The copy starts unbound, with no states or parts, so it resolves part names under its own object
// on first use.
ClipPlayer::ClipPlayer(const ClipPlayer& other) : ComponentOf(other), playOnStart_(other.playOnStart_) {}

void ClipPlayer::Configure(const JsonValue& json) { playOnStart_ = json["play"].AsString(); }

void ClipPlayer::Awake() { Bind(); }

void ClipPlayer::Start() {
  // Whoever made the object may have started a clip already; that one wins.
  if (!playOnStart_.empty() && !IsPlaying()) Play(playOnStart_);
}

// While driven_ is set the Animator calls Step; stepping here as well would advance the clips
// twice in a frame.
void ClipPlayer::Update() {
  if (!driven_) Step(Time::deltaTime);
}

// Runs once. paths and parts_ grow together, so an index into one fits the other, and a part named
// by several clips is summed in a single Part. Track indices are stored flat: with clips of 3 and
// 2 tracks firstTrack_ is {0, 3}, and the second track of the second clip is trackParts_[4].
void ClipPlayer::Bind() {
  if (bound_) return;
  bound_ = true;
  if (const AnimationClips* data = GetComponent<AnimationClips>()) {
    clips_ = data->shared();
  } else {
    Log::Warning("ClipPlayer on \"{}\": no AnimationClips on the object", sceneObject().name());
    // An empty set keeps clips_ non-null, so later lookups find nothing and need no null check.
    clips_ = std::make_shared<const AnimationClipSet>();
  }
  states_.assign(clips_->size(), State{});

  std::vector<std::string> paths;
  for (const AnimationClip& clip : clips_->clips) {
    firstTrack_.push_back(trackParts_.size());
    for (const AnimationTrack& track : clip.tracks) {
      int index = -1;
      for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == track.part) index = static_cast<int>(i);
      }
      if (index < 0) {
        Transform* t = track.part.empty() ? &transform() : transform().Find(track.part);
        if (!t) {
          Log::Warning("ClipPlayer on \"{}\": clip \"{}\" animates \"{}\", which is not there",
                       sceneObject().name(), clip.name, track.part);
        }
        paths.push_back(track.part);
        Part part;
        part.transform = t;
        // The base pose starts as whatever the transform holds at binding, before this player has
        // posed it.
        if (t) {
          part.basePosition = t->localPosition();
          part.baseRotation = t->localRotation();
          part.baseScale = t->localScale();
        }
        parts_.push_back(part);
        index = static_cast<int>(parts_.size() - 1);
      }
      trackParts_.push_back(parts_[static_cast<std::size_t>(index)].transform ? index : -1);
    }
  }
}

ClipId ClipPlayer::Find(std::string_view name) const {
  const_cast<ClipPlayer*>(this)->Bind();
  const int index = clips_->IndexOf(name);
  if (index >= 0) return ClipId{index};
  for (const std::string& r : reported_) {
    if (r == name) return ClipId{};
  }
  reported_.emplace_back(name);
  Log::Warning("ClipPlayer on \"{}\": no clip \"{}\"", sceneObject().name(), name);
  return ClipId{};
}

bool ClipPlayer::HasClip(std::string_view name) const {
  const_cast<ClipPlayer*>(this)->Bind();
  return clips_->IndexOf(name) >= 0;
}

const std::string& ClipPlayer::Name(ClipId id) const {
  return Valid(id) ? clips_->clips[static_cast<std::size_t>(id.index)].name : kNoName;
}

std::size_t ClipPlayer::clipCount() const {
  const_cast<ClipPlayer*>(this)->Bind();
  return clips_->size();
}

void ClipPlayer::Deactivate(State& s) {
  s.active = false;
  s.playing = false;
  s.weight = 0.0f;
  s.fadeRate = 0.0f;
}

void ClipPlayer::Play(ClipId id) {
  if (!Valid(id)) return;
  State& target = states_[static_cast<std::size_t>(id.index)];
  for (State& s : states_) {
    if (&s != &target) Deactivate(s);
  }
  if (!target.playing) target.time = 0.0;
  target.active = true;
  target.playing = true;
  target.weight = 1.0f;
  target.fadeRate = 0.0f;
  // At weight 1 the target leaves the bases of its own channels unchanged. Channels that only the
  // dropped clips moved now have weight 0, so their base becomes the pose on display and they stay
  // there.
  Rebase();
}

void ClipPlayer::CrossFade(ClipId id, float fadeLength) {
  if (!Valid(id)) return;
  if (!(fadeLength > 0.0f)) {
    Play(id);
    return;
  }
  State& target = states_[static_cast<std::size_t>(id.index)];
  bool fold = false;
  if (!target.playing) {
    // A clip fading out or held at its end still shows a share of the pose, which a restart at
    // weight 0 would lose, so the base takes it. With the target at 0.4 and another clip at 0.6,
    // the base starts the fade at 0.4 and shrinks to 0.
    fold = target.active && target.weight > 0.0f;
    target.time = 0.0;
    target.weight = 0.0f;
  } else if (target.rewound && target.weight > 0.0f) {
    // The clip's time no longer matches the pose on display, so its share goes to the base in the
    // same way.
    fold = true;
    target.weight = 0.0f;
  }
  target.active = true;
  target.playing = true;
  target.fadeRate = (1.0f - target.weight) / fadeLength;
  if (target.fadeRate <= 0.0f) {
    target.weight = 1.0f;
    target.fadeRate = 0.0f;
  }
  // Each fades at the rate that empties it in fadeLength, so the weights keep
  // their sum and the fade ends for all clips at once.
  for (State& s : states_) {
    if (&s == &target || !s.active) continue;
    s.playing = false;
    // At weight 0 the rate below would be zero too, and Step would then never take the clip out of
    // the mix.
    if (s.weight <= 0.0f) {
      Deactivate(s);
    } else {
      s.fadeRate = -s.weight / fadeLength;
    }
  }
  if (fold) Rebase();
}

bool ClipPlayer::IsPlaying(ClipId id) const {
  return Valid(id) && states_[static_cast<std::size_t>(id.index)].playing;
}

bool ClipPlayer::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

void ClipPlayer::Rewind(ClipId id) {
  if (!Valid(id)) return;
  State& s = states_[static_cast<std::size_t>(id.index)];
  s.time = 0.0;
  s.rewound = true;
}

void ClipPlayer::Rewind() {
  for (std::size_t i = 0; i < states_.size(); ++i) Rewind(ClipId{static_cast<int>(i)});
}

void ClipPlayer::Stop(ClipId id) {
  if (!Valid(id)) return;
  State& s = states_[static_cast<std::size_t>(id.index)];
  // A clip outside the mix has no share to hand over, so the base stays as it is.
  const bool inMix = s.active;
  Deactivate(s);
  s.time = 0.0;
  if (inMix) Rebase();
}

void ClipPlayer::Stop() {
  for (State& s : states_) {
    Deactivate(s);
    s.time = 0.0;
  }
  Rebase();
}

void ClipPlayer::SetSpeed(ClipId id, float speed) {
  if (Valid(id)) states_[static_cast<std::size_t>(id.index)].speed = speed;
}

float ClipPlayer::Speed(ClipId id) const {
  return Valid(id) ? states_[static_cast<std::size_t>(id.index)].speed : 1.0f;
}

float ClipPlayer::Weight(ClipId id) const {
  return Valid(id) ? states_[static_cast<std::size_t>(id.index)].weight : 0.0f;
}

bool ClipPlayer::IsFadingIn(ClipId id) const {
  return Valid(id) && states_[static_cast<std::size_t>(id.index)].fadeRate > 0.0f;
}

double ClipPlayer::ClipTime(ClipId id) const {
  return Valid(id) ? states_[static_cast<std::size_t>(id.index)].time : 0.0;
}

// Goes past 1 for loops: 5 s into a 2 s clip gives 2.5.
double ClipPlayer::NormalizedTime(ClipId id) const {
  if (!Valid(id)) return 0.0;
  return ClipTime(id) / clips_->clips[static_cast<std::size_t>(id.index)].length;
}

void ClipPlayer::Step(float dt) {
  Bind();
  for (std::size_t i = 0; i < states_.size(); ++i) {
    State& s = states_[i];
    if (!s.active) continue;
    if (s.fadeRate != 0.0f) {
      s.weight += s.fadeRate * dt;
      if (s.fadeRate < 0.0f && s.weight <= 0.0f) {
        Deactivate(s);
        continue;
      }
      if (s.fadeRate > 0.0f && s.weight >= 1.0f) {
        s.weight = 1.0f;
        s.fadeRate = 0.0f;
      }
    }
    const AnimationClip& clip = clips_->clips[i];
    s.time += static_cast<double>(dt) * s.speed;
    if (!clip.loop) {
      if (s.time >= clip.length) {
        // The clip stays active with its weight, so Accumulate goes on sampling the last pose;
        // only playing ends. At length 2, a time of 1.95 plus 0.1 is held at 2.
        s.time = clip.length;
        s.playing = false;
      } else if (s.time <= 0.0 && s.speed < 0.0f) {
        s.time = 0.0;
        s.playing = false;
      }
    }
  }
  Apply();
}

void ClipPlayer::Accumulate() {
  for (Part& p : parts_) {
    p.position = Vector3(0.0f);
    p.rotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    p.scale = Vector3(0.0f);
    p.positionWeight = p.rotationWeight = p.scaleWeight = 0.0f;
  }
  for (std::size_t c = 0; c < states_.size(); ++c) {
    const State& s = states_[c];
    if (!s.active || s.weight <= 0.0f) continue;
    const AnimationClip& clip = clips_->clips[c];
    const float t = clip.LocalTime(s.time);
    const float w = s.weight;
    for (std::size_t k = 0; k < clip.tracks.size(); ++k) {
      const int index = trackParts_[firstTrack_[c] + k];
      if (index < 0) continue;
      Part& p = parts_[static_cast<std::size_t>(index)];
      const AnimationTrack& track = clip.tracks[k];
      // Weights are kept per channel, so a clip with rotation keys alone leaves position and scale
      // to other clips or the base.
      if (!track.position.empty()) {
        p.position += track.position.Evaluate(t) * w;
        p.positionWeight += w;
      }
      if (!track.rotation.empty()) {
        Quaternion q = math::Euler(track.rotation.Evaluate(t));
        // q and -q are the same turn; add them on one side so they never cancel.
        if (glm::dot(q, p.baseRotation) < 0.0f) q = Scaled(q, -1.0f);
        p.rotation = Added(p.rotation, Scaled(q, w));
        p.rotationWeight += w;
      }
      if (!track.scale.empty()) {
        p.scale += track.scale.Evaluate(t) * w;
        p.scaleWeight += w;
      }
    }
  }
}

void ClipPlayer::Apply() {
  Accumulate();
  for (Part& p : parts_) {
    if (!p.transform) continue;
    // Weights below 1 leave the rest to the base pose; above 1 (rounding at
    // the end of a fade) they are scaled back.
    if (p.positionWeight > 0.0f) {
      p.transform->SetLocalPosition(p.positionWeight < 1.0f
                                        ? p.position + p.basePosition * (1.0f - p.positionWeight)
                                        : p.position / p.positionWeight);
    }
    if (p.rotationWeight > 0.0f) {
      Quaternion q = p.rotation;
      if (p.rotationWeight < 1.0f) q = Added(q, Scaled(p.baseRotation, 1.0f - p.rotationWeight));
      p.transform->SetLocalRotation(Unit(q));
    }
    if (p.scaleWeight > 0.0f) {
      p.transform->SetLocalScale(p.scaleWeight < 1.0f ? p.scale + p.baseScale * (1.0f - p.scaleWeight)
                                                      : p.scale / p.scaleWeight);
    }
  }
  for (State& s : states_) s.rewound = false;
}

void ClipPlayer::Rebase() {
  Accumulate();
  // Where the clips leave (almost) nothing to the base, it cannot move the
  // pose and solving for it would only magnify rounding.
  constexpr float kFull = 1.0f - 1e-4f;
  for (Part& p : parts_) {
    if (!p.transform) continue;
    // Solve shown = sum + (1 - weight) * base for the base.
    if (p.positionWeight < kFull) {
      // For example, 6 on display with a sum of 2 at weight 0.5 gives a base of (6 - 2) / 0.5 = 8,
      // and 2 + 0.5 * 8 is 6 again.
      p.basePosition = (p.transform->localPosition() - p.position) / (1.0f - p.positionWeight);
    }
    if (p.rotationWeight < kFull) {
      Quaternion shown = p.transform->localRotation();
      // Accumulate put its terms on the side of baseRotation, so the shown rotation must be on
      // that side before the sum is subtracted.
      if (glm::dot(shown, p.baseRotation) < 0.0f) shown = Scaled(shown, -1.0f);
      const Quaternion rest =
          Scaled(Added(shown, Scaled(p.rotation, -1.0f)), 1.0f / (1.0f - p.rotationWeight));
      // rest keeps its solved length: normalising it would change its share against the clips and
      // turn the part. Near zero length it gives no direction for later sign tests, so the shown
      // rotation is used.
      p.baseRotation = glm::dot(rest, rest) > math::Epsilon ? rest : shown;
    }
    if (p.scaleWeight < kFull) {
      p.baseScale = (p.transform->localScale() - p.scale) / (1.0f - p.scaleWeight);
    }
  }
}

}  // namespace engine
