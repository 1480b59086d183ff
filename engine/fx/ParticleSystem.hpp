#pragma once
// Short-lived sparks, drops and glints. Simulated here, without GL; the
// renderer draws each particle as a small picture facing the camera.
#include "engine/base/Math.hpp"
#include "engine/base/Pcg32.hpp"
#include "engine/scene/Component.hpp"

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleGlyph : std::uint8_t {
  Dot,   // a soft round blob: drops, dust
  Star,  // a bright core with four rays: glints
};

struct Particle {
  Vector3 position{0.0f};  // world, or the emitter's own frame when local
  Vector3 velocity{0.0f};
  Vector4 color{1.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float scale = 1.0f;  // this particle's share of the system's size
};

// What a particle looks like at its age.
struct ParticleLook {
  Vector3 position{0.0f};  // in the world
  Vector4 color{1.0f};
  float size = 0.0f;  // width and height in world units
};

class ParticleSystem final : public ComponentOf<ParticleSystem> {
 public:
  ParticleGlyph glyph = ParticleGlyph::Dot;
  std::vector<Vector4> colors{Vector4(1.0f)};  // each particle takes one at random
  Vector2 lifetime{0.5f, 1.0f};                // seconds, least and most
  Vector2 speed{1.0f, 2.0f};                   // at birth, least and most
  Vector2 size{0.2f, 0.0f};                    // at birth and at the end of life
  float sizeJitter = 0.25f;                    // a particle's size varies by up to this share
  float spread = 180.0f;                       // half-angle (degrees) of the cone of directions about
                                               // the emitter's forward
  float radius = 0.0f;                         // born at most this far from the emitter
  Vector3 gravity{0.0f};
  float drag = 0.0f;        // share of its speed a particle loses per second
  int burst = 0;            // emitted each time the system comes alive
  float rate = 0.0f;        // per second while alive
  bool localSpace = false;  // particles ride along with the emitter
  int maxParticles = 64;

  // Fields as above by name; "glyph" is "dot" or "star", "colors" a list of
  // colours, the pairs [least, most] or [birth, end].
  void Configure(const JsonValue& json) override;

  // Up to the free room; the emitter's transform places and aims them. The
  // scene's emission scale (EffectSet) thins every request, bursts and rate alike.
  void Emit(int count);
  void Clear() { particles_.clear(); }
  // Ages and moves the particles by `seconds`, emitting at the rate.
  void Step(float seconds);

  const std::vector<Particle>& particles() const { return particles_; }
  ParticleLook LookOf(const Particle& particle) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<Particle> particles_;
  Pcg32 random_;
  float rateCarry_ = 0.0f;  // the part of a particle the rate owes
  float thinCarry_ = 0.0f;  // the part of a particle thinned requests owe
};

}  // namespace engine
