#pragma once
// Keyframed clips: local position, rotation (Euler degrees) and scale of named
// parts below an animated object, linear between keys. Clips are immutable
// once read and shared by every copy of the template that carries them.
#include "engine/base/Json.hpp"
#include "engine/base/Math.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct VectorKey {
  float t = 0.0f;
  Vector3 value{0.0f};
};

// Keys in time order; before the first key its value holds, after the last
// key the last value holds. Rotations are interpolated as Euler angles, so a
// key pair 0 -> 360 is a full turn rather than no turn.
class VectorCurve {
 public:
  bool empty() const { return keys.empty(); }
  Vector3 Evaluate(float t) const;

  std::vector<VectorKey> keys;
};

struct AnimationTrack {
  // Names below the animated object separated by '/'; "" is the object itself.
  std::string part;
  VectorCurve position;
  VectorCurve rotation;
  VectorCurve scale;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds, always > 0
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // The clip's own time for a time since it started: wrapped when looping,
  // held at the ends otherwise.
  float LocalTime(double t) const;
};

class AnimationClipSet {
 public:
  // Reads the "clips" array of a template entry; faults are logged with
  // their JSON path and the faulty clip, track or key is left out.
  static std::shared_ptr<const AnimationClipSet> FromJson(const JsonValue& clips);

  // -1 when there is no clip of that name.
  int IndexOf(std::string_view name) const;
  std::size_t size() const { return clips.size(); }

  std::vector<AnimationClip> clips;
};

}  // namespace engine
