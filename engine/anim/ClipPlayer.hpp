#pragma once
// Plays the clips of the AnimationClips component on the same object and
// poses the parts they name. Several clips may be in the mix at once, each
// with a weight; cross-fades move the weights linearly. Parts are looked up
// once, on first use; after that a frame allocates nothing.
#include "engine/anim/AnimationClips.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/ExecutionOrder.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// A clip of one player, found once by name so hot paths skip the lookup.
struct ClipId {
  int index = -1;
  explicit operator bool() const { return index >= 0; }
  friend bool operator==(ClipId, ClipId) = default;
};

class ClipPlayer final : public ComponentOf<ClipPlayer> {
 public:
  ClipPlayer() = default;
  // Copies take the configuration, never the playback or the parts.
  ClipPlayer(const ClipPlayer& other);
  ClipPlayer& operator=(const ClipPlayer&) = delete;

  // The clip of that name. An unknown name is logged once per player and gives
  // an id that every operation ignores.
  ClipId Find(std::string_view name) const;
  bool HasClip(std::string_view name) const;
  const std::string& Name(ClipId id) const;
  std::size_t clipCount() const;

  // Only this clip, at full weight. A clip that is playing goes on from where
  // it is; any other starts from its beginning.
  void Play(ClipId id);
  // Fades `id` in and every other clip out over `fadeLength` seconds; the
  // other clips stop counting as playing at once but keep moving while they
  // fade. A clip that is not playing starts from its beginning; one rewound
  // since it was last shown blends from the pose it had.
  void CrossFade(ClipId id, float fadeLength);
  // Playing: started and not stopped, replaced by a cross-fade or (for a
  // clip that does not loop) run to its end. A clip that has ended holds its
  // last pose until something else fades in.
  bool IsPlaying(ClipId id) const;
  bool IsPlaying() const;
  // Back to the clip's beginning; playing clips go on playing.
  void Rewind(ClipId id);
  void Rewind();
  // Out of the mix and rewound; the parts keep the pose on display.
  void Stop(ClipId id);
  void Stop();
  // Per-clip rate (1 is as authored); it stays with the clip across restarts.
  void SetSpeed(ClipId id, float speed);
  float Speed(ClipId id) const;
  float Weight(ClipId id) const;
  bool IsFadingIn(ClipId id) const;
  // Seconds of the clip's own time since it started (unwrapped for loops,
  // held at the length once a one-shot has ended), and that over the length.
  double ClipTime(ClipId id) const;
  double NormalizedTime(ClipId id) const;

  // By name, for callers off the hot path.
  void Play(std::string_view name) { Play(Find(name)); }
  void CrossFade(std::string_view name, float fadeLength) { CrossFade(Find(name), fadeLength); }
  bool IsPlaying(std::string_view name) const { return IsPlaying(Find(name)); }
  void Rewind(std::string_view name) { Rewind(Find(name)); }
  void Stop(std::string_view name) { Stop(Find(name)); }
  void SetSpeed(std::string_view name, float speed) { SetSpeed(Find(name), speed); }
  float Speed(std::string_view name) const { return Speed(Find(name)); }
  float Weight(std::string_view name) const { return Weight(Find(name)); }

  // Advances every clip in the mix by `dt` seconds (times its speed) and
  // poses the parts. The player steps itself each frame unless an Animator on
  // the same object drives it.
  void Step(float dt);

  // Field "play": a clip started when the component starts (idle loops),
  // unless a clip was started before that.
  void Configure(const JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::Clips; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  friend class Animator;

  struct State {
    double time = 0.0;
    float speed = 1.0f;
    float weight = 0.0f;
    float fadeRate = 0.0f;  // weight per second; negative while fading out
    bool active = false;    // in the mix
    bool playing = false;
    bool rewound = false;  // time jumped since the pose was last shown
  };
  // One animated part: its rest (base) pose, which takes whatever weight the
  // clips leave, and the sums of one pose pass.
  struct Part {
    Transform* transform = nullptr;
    Vector3 basePosition{0.0f};
    Quaternion baseRotation{1.0f, 0.0f, 0.0f, 0.0f};  // not kept unit length
    Vector3 baseScale{1.0f};
    Vector3 position{0.0f};
    Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    float scaleWeight = 0.0f;
  };

  void Bind();
  bool Valid(ClipId id) const { return id.index >= 0 && static_cast<std::size_t>(id.index) < states_.size(); }
  void Deactivate(State& s);
  void Accumulate();
  void Apply();
  // After clips leave the mix abruptly: the base pose absorbs their share of
  // what is on display, so nothing jumps.
  void Rebase();

  std::string playOnStart_;
  std::shared_ptr<const AnimationClipSet> clips_;
  std::vector<State> states_;
  std::vector<Part> parts_;
  std::vector<int> trackParts_;                // part index of every track, clip after clip; -1 if missing
  std::vector<std::size_t> firstTrack_;        // per clip, into trackParts_
  mutable std::vector<std::string> reported_;  // unknown names already logged
  bool bound_ = false;
  bool driven_ = false;  // an Animator steps this player
};

}  // namespace engine
