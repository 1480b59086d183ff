/*
 * Turns the "clips" JSON of a template into an immutable clip set and samples it. FromJson reads
 * clips, tracks and keys from the outside in, drops the faulty ones, sorts what is left and
 * settles each clip's length. At playback LocalTime maps running time into the clip, and Evaluate
 * then interpolates a channel at that time. Evaluate relies on the sorting and LocalTime on a
 * length above zero, so a set built by hand must keep both.
 */
#include "engine/anim/AnimationClip.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/JsonFields.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A clip shorter than a frame would loop many times a frame; single-key pose
// clips without a length get this.
constexpr float kMinLength = 1.0f / 60.0f;

// A missing field is no fault, because each channel of a key is optional. Elements after the third
// are ignored.
bool ReadKeyValue(const JsonValue& key, std::string_view field, VectorCurve& curve, float t) {
  const JsonValue v = key[field];
  if (v.IsMissing()) return true;
  if (!v.IsArray() || v.size() < 3) {
    Log::Warning("Animation key at {}: \"{}\" is not [x, y, z]; left out", v.Path(), field);
    return false;
  }
  curve.keys.push_back({t, ReadVector3(v, Vector3(0.0f))});
  return true;
}

void SortKeys(VectorCurve& curve) {
  // Stable, so keys with equal times stay in file order and the pair works as a jump from the
  // earlier value to the later one.
  std::stable_sort(curve.keys.begin(), curve.keys.end(),
                   [](const VectorKey& a, const VectorKey& b) { return a.t < b.t; });
}

float LastKeyTime(const AnimationTrack& track) {
  float last = 0.0f;
  for (const VectorCurve* c : {&track.position, &track.rotation, &track.scale}) {
    if (!c->empty()) last = std::max(last, c->keys.back().t);
  }
  return last;
}

}  // namespace

Vector3 VectorCurve::Evaluate(float t) const {
  if (keys.empty()) return Vector3(0.0f);
  if (t <= keys.front().t) return keys.front().value;
  if (t >= keys.back().t) return keys.back().value;
  // The returns above leave t strictly between the first and last key, so next is neither begin()
  // nor end() and next - 1 is valid. With keys 0 at t = 0 and 10 at t = 2, t = 0.5 gives 0 + 10 *
  // 0.25 = 2.5.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const VectorKey& k) { return time < k.t; });
  const VectorKey& b = *next;
  const VectorKey& a = *(next - 1);
  const float span = b.t - a.t;
  if (span <= 0.0f) return b.value;
  return a.value + (b.value - a.value) * ((t - a.t) / span);
}

float AnimationClip::LocalTime(double t) const {
  if (loop) {
    // fmod keeps the sign of t, hence the add below for clips played backwards: with length 2, t =
    // -0.5 gives -0.5 and then 1.5. Working in double keeps long-running loops precise.
    double wrapped = std::fmod(t, static_cast<double>(length));
    if (wrapped < 0.0) wrapped += length;
    // Rounding can leave a hair below the length after the add.
    return std::min(static_cast<float>(wrapped), length);
  }
  return std::clamp(static_cast<float>(t), 0.0f, length);
}

std::shared_ptr<const AnimationClipSet> AnimationClipSet::FromJson(const JsonValue& clips) {
  auto set = std::make_shared<AnimationClipSet>();
  // A missing array passes without a warning; one of the wrong type is logged and gives an empty
  // set. The result is never null.
  if (!clips.IsMissing() && !clips.IsArray()) {
    Log::Warning("AnimationClips at {}: \"clips\" is not an array", clips.Path());
    return set;
  }
  set->clips.reserve(clips.size());
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const JsonValue c = clips[i];
    AnimationClip clip;
    clip.name = c["name"].AsString();
    if (clip.name.empty()) {
      Log::Warning("Animation clip at {} has no name; left out", c.Path());
      continue;
    }
    // Clips are addressed by name, so the first one kept under a name wins.
    if (set->IndexOf(clip.name) >= 0) {
      Log::Warning("Animation clip at {}: a clip \"{}\" exists already; left out", c.Path(), clip.name);
      continue;
    }
    clip.loop = c["loop"].AsBool(false);

    const JsonValue tracks = c["tracks"];
    clip.tracks.reserve(tracks.size());
    float lastKey = 0.0f;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
      const JsonValue tr = tracks[k];
      AnimationTrack track;
      track.part = tr["part"].AsString();
      const JsonValue keys = tr["keys"];
      for (std::size_t n = 0; n < keys.size(); ++n) {
        const JsonValue key = keys[n];
        // Without a time the whole key goes, with all its channels; a malformed channel alone
        // leaves the others of its key in place.
        if (!key["t"].IsNumber()) {
          Log::Warning("Animation key at {} has no time \"t\"; left out", key.Path());
          continue;
        }
        const float t = key["t"].AsFloat();
        ReadKeyValue(key, "position", track.position, t);
        ReadKeyValue(key, "rotation", track.rotation, t);
        ReadKeyValue(key, "scale", track.scale, t);
      }
      SortKeys(track.position);
      SortKeys(track.rotation);
      SortKeys(track.scale);
      if (track.position.empty() && track.rotation.empty() && track.scale.empty()) {
        Log::Warning("Animation track at {} has no keys; left out", tr.Path());
        continue;
      }
      // Only tracks that were kept count towards the default length.
      lastKey = std::max(lastKey, LastKeyTime(track));
      clip.tracks.push_back(std::move(track));
    }

    const JsonValue length = c["length"];
    if (length.IsMissing()) {
      clip.length = lastKey;
    } else {
      clip.length = length.AsFloat(0.0f);
      // Written as a negation so that NaN is refused too.
      if (!(clip.length > 0.0f)) {
        Log::Warning("Animation clip \"{}\" at {}: length {} is not positive; its last key is used",
                     clip.name, length.Path(), length.Text());
        clip.length = lastKey;
      }
    }
    // A single key at t = 0 without a "length" arrives here as 0 and leaves as 1/60. LocalTime and
    // ClipPlayer::NormalizedTime divide by the length, so it must not stay 0.
    clip.length = std::max(clip.length, kMinLength);
    set->clips.push_back(std::move(clip));
  }
  return set;
}

int AnimationClipSet::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
