/*
 * Simulates short-lived particles and works out how each one looks at its age. Enabling registers
 * the system with the scene's EffectSet and fires the burst; Update then moves and retires
 * particles before the rate adds new ones through the same Emit. Positions are kept in world space
 * or, with localSpace, relative to the transform, and Emit, Step and LookOf must agree on which.
 */
#include "engine/fx/ParticleSystem.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/fx/EffectSet.hpp"
#include "engine/scene/JsonFields.hpp"
#include "engine/scene/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Every system draws from its own stream, so no two look alike and none
// touches the game's seeded draws.
std::uint64_t g_nextSeed = 0x5eed;

constexpr float kTwoPi = 6.2831853f;
constexpr int kMostParticles = 4096;
}  // namespace

void ParticleSystem::Configure(const JsonValue& json) {
  const std::string glyphName = json["glyph"].AsString("dot");
  if (glyphName == "star") {
    glyph = ParticleGlyph::Star;
  } else {
    if (glyphName != "dot")
      Log::Warning("Particles at {}: unknown glyph \"{}\", drawn as dots", json.Path(), glyphName);
    glyph = ParticleGlyph::Dot;
  }
  const JsonValue list = json["colors"];
  if (list.IsArray() && list.size() > 0) {
    colors.clear();
    for (std::size_t i = 0; i < list.size(); ++i) colors.push_back(ReadColor(list[i], Vector4(1.0f)));
  }
  lifetime = ReadVector2(json["lifetime"], lifetime);
  speed = ReadVector2(json["speed"], speed);
  size = ReadVector2(json["size"], size);
  sizeJitter = json["sizeJitter"].AsFloat(sizeJitter);
  spread = json["spread"].AsFloat(spread);
  radius = json["radius"].AsFloat(radius);
  gravity = ReadVector3(json["gravity"], gravity);
  drag = json["drag"].AsFloat(drag);
  burst = json["burst"].AsInt(burst);
  rate = json["rate"].AsFloat(rate);
  localSpace = json["localSpace"].AsBool(localSpace);
  maxParticles = std::clamp(json["maxParticles"].AsInt(maxParticles), 0, kMostParticles);
}

void ParticleSystem::Awake() {
  random_.Seed(g_nextSeed++);
  particles_.clear();
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
  scene().Extension<EffectSet>().Add(*this);
  Emit(burst);
}

void ParticleSystem::OnDisable() {
  scene().Extension<EffectSet>().Remove(*this);
  Clear();
  rateCarry_ = 0.0f;
  thinCarry_ = 0.0f;
}

void ParticleSystem::Update() { Step(Time::deltaTime); }

void ParticleSystem::Emit(int count) {
  const float share = scene().Extension<EffectSet>().emissionScale();
  if (share < 1.0f && count > 0) {
    // The remainder carries over, so a stream of single sparks still shows
    // one in so many rather than none.
    thinCarry_ += static_cast<float>(count) * share;
    // At a share of 0.25, single sparks add up to 0.25, 0.5, 0.75 and 1.0, so the fourth call
    // emits one and the carry returns to 0.
    count = static_cast<int>(thinCarry_);
    thinCarry_ -= static_cast<float>(count);
  }
  // Whatever finds no room is dropped, not owed to a later call.
  const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
  count = std::min(count, room);
  if (count <= 0) return;
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion turn = t.rotation();
  // A spread of 180 gives a cosine of -1, so cosTheta covers 1 to -1, the whole sphere; 0 gives
  // straight ahead.
  const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  for (int i = 0; i < count; ++i) {
    // Directions spread evenly over the cap of the cone about the forward axis.
    const float cosTheta = 1.0f - random_.Value() * (1.0f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = kTwoPi * random_.Value();
    const Vector3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The cube root evens out density through the volume, since space grows with the cube of the
    // distance; a plain draw would crowd the centre.
    const Vector3 offset = radius > 0.0f ? dir * (radius * std::cbrt(random_.Value())) : Vector3(0.0f);
    const Vector3 velocity = dir * random_.Range(speed.x, speed.y);

    Particle p;
    p.position = localSpace ? offset : origin + turn * offset;
    p.velocity = localSpace ? velocity : turn * velocity;
    // The floor keeps LookOf from dividing by zero.
    p.lifetime = std::max(random_.Range(lifetime.x, lifetime.y), 1e-3f);
    p.scale = 1.0f + sizeJitter * (random_.Value() * 2.0f - 1.0f);
    if (!colors.empty()) {
      // Value can return exactly 1, which with 3 colours picks index 3, hence the bound below.
      const auto pick = static_cast<std::size_t>(random_.Value() * static_cast<float>(colors.size()));
      p.color = colors[std::min(pick, colors.size() - 1)];
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::Step(float seconds) {
  if (seconds <= 0.0f) return;
  // gravity is given in world axes, so local particles need it turned into the transform's own.
  const Vector3 pull = localSpace ? transform().InverseTransformDirection(gravity) : gravity;
  // A drag of 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * seconds);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so that one is stepped next; order is not
      // preserved.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + pull * seconds) * keep;
    p.position += p.velocity * seconds;
    ++i;
  }
  if (rate > 0.0f) {
    rateCarry_ += rate * seconds;
    // A rate of 30 at 0.02 s adds 0.6 a step: 0.6 emits none, 1.2 emits one and carries 0.2.
    const int due = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(due);
    Emit(due);
  }
}

ParticleLook ParticleSystem::LookOf(const Particle& particle) const {
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  ParticleLook look;
  look.position = localSpace ? transform().TransformPoint(particle.position) : particle.position;
  look.size = std::max(0.0f, (size.x + (size.y - size.x) * t) * particle.scale);
  // A quick rise keeps a burst from popping in; the fade is slow, then fast.
  const float fade = std::min(1.0f, t * 12.0f) * (1.0f - t * t);
  // Halfway through life this leaves 0.75 of the colour's alpha.
  look.color = Vector4(Vector3(particle.color), particle.color.a * fade);
  return look;
}

}  // namespace engine
