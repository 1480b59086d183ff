#pragma once
#include "engine/anim/AnimationClip.hpp"
#include "engine/scene/Component.hpp"

#include <memory>

namespace engine {

// The clips a template carries for the ClipPlayer on the same object:
//   {"type": "AnimationClips", "clips": [
//     {"name": "run", "length": 0.5, "loop": true, "tracks": [
//       {"part": "Body/Head", "keys": [
//         {"t": 0, "position": [x,y,z], "rotation": [x,y,z], "scale": [x,y,z]}, ...]}]}]}
// Every key field but "t" is optional; a track animates only the channels its
// keys name. "length" defaults to the last key's time.
class AnimationClips final : public ComponentOf<AnimationClips> {
 public:
  AnimationClips();

  const AnimationClipSet& set() const { return *set_; }
  // Copies of the template share the parsed clips.
  const std::shared_ptr<const AnimationClipSet>& shared() const { return set_; }
  void SetClips(std::shared_ptr<const AnimationClipSet> set);

  void Configure(const JsonValue& json) override;

 private:
  std::shared_ptr<const AnimationClipSet> set_;
};

}  // namespace engine
