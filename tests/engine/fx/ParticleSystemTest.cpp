/*
 * Exercises particle emission, ageing and drawing values by building ParticleSystem components in
 * a real scene and reading their particle list back. A system sits on a SceneObject, plays its
 * burst when that object becomes active, and is listed in the scene's EffectSet while it is alive.
 * Tests then move time on either with the system's own Step or with FrameLoop, which steps the
 * scene's systems once a frame. Ranges such as lifetime and speed are mostly given equal ends, so
 * that the random choice between them cannot change a result.
 */
#include "engine/fx/EffectSet.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::ParticleSystem;
using engine::Vector3;

class ParticleSystemTest : public testing::Test {
 protected:
  // The object is switched off before the component is added, so the system comes alive only at
  // the final SetActive. Fields set on the returned reference therefore come after activation; a
  // test that needs its burst played at the start has to build the object itself and set the field
  // in between.
  ParticleSystem& System(bool active = true) {
    engine::SceneObject& o = scene.CreateObject("Particles");
    o.SetActive(false);
    auto& system = o.AddComponent<ParticleSystem>();
    o.SetActive(active);
    return system;
  }

  // Must stay declared before loop, which is constructed from it; members are built in declaration
  // order.
  engine::Scene scene;
  engine::FrameLoop loop{scene};
};

TEST_F(ParticleSystemTest, ABurstPlaysEachTimeTheSystemComesAliveAndEndsWithIt) {
  engine::SceneObject& o = scene.CreateObject("Splash");
  o.SetActive(false);
  auto& system = o.AddComponent<ParticleSystem>();
  system.burst = 12;
  o.SetActive(true);
  EXPECT_EQ(system.particles().size(), 12u);
  EXPECT_EQ(scene.Extension<engine::EffectSet>().systems().size(), 1u);

  o.SetActive(false);
  EXPECT_TRUE(system.particles().empty());
  EXPECT_TRUE(scene.Extension<engine::EffectSet>().systems().empty());
  // Restarting the object replays it, as the game does for a splash.
  o.SetActive(true);
  EXPECT_EQ(system.particles().size(), 12u);
}

// Seven particles are asked for and five fit, so the second Emit adds only two. At age 0.4 all are
// within their 0.5 seconds; the next step takes them to 0.6 and removes them.
TEST_F(ParticleSystemTest, EmissionStopsAtTheLimitAndParticlesDieOfAge) {
  ParticleSystem& system = System();
  system.maxParticles = 5;
  system.lifetime = {0.5f, 0.5f};
  system.Emit(3);
  system.Emit(4);
  EXPECT_EQ(system.particles().size(), 5u);
  system.Step(0.4f);
  EXPECT_EQ(system.particles().size(), 5u);
  system.Step(0.2f);
  EXPECT_TRUE(system.particles().empty());
}

TEST_F(ParticleSystemTest, TheScenesEmissionScaleThinsBurstsRatesAndSingleSparks) {
  struct Case {
    float scale;
    std::size_t burst;   // of a burst of 20
    std::size_t rate;    // of a rate of 40 a second over one second
    std::size_t single;  // of 10 requests for one spark
  };
  for (const Case c : {Case{1.0f, 20, 40, 10}, Case{0.25f, 5, 10, 2}, Case{0.0f, 0, 0, 0},
                       Case{2.0f, 20, 40, 10}}) {  // no more than asked for
    SCOPED_TRACE(c.scale);
    // Set before the object is activated, because the burst is thinned at the moment it plays.
    scene.Extension<engine::EffectSet>().SetEmissionScale(c.scale);
    engine::SceneObject& o = scene.CreateObject("Thinned");
    o.SetActive(false);
    auto& system = o.AddComponent<ParticleSystem>();
    // The limit lies above the largest count of 40 and the lifetime outlasts the simulated second,
    // so only the scale decides how many particles there are.
    system.maxParticles = 100;
    system.lifetime = {10.0f, 10.0f};
    system.burst = 20;
    o.SetActive(true);
    EXPECT_EQ(system.particles().size(), c.burst);

    system.Clear();
    system.burst = 0;
    system.rate = 40.0f;
    for (int i = 0; i < 60; ++i) system.Step(1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(system.particles().size()), static_cast<double>(c.rate), 1.0);

    system.Clear();
    system.rate = 0.0f;
    // Ten separate calls, not Emit(10): at scale 0.25 each is worth a quarter of a spark, 2.5 in
    // total. Rounding each call by itself would give 0 or 10, so the remainder has to carry over
    // between calls.
    for (int i = 0; i < 10; ++i) system.Emit(1);
    EXPECT_NEAR(static_cast<double>(system.particles().size()), static_cast<double>(c.single), 1.0);
  }
}

TEST_F(ParticleSystemTest, TheRateEmitsItsShareOfEveryFrame) {
  ParticleSystem& system = System();
  system.rate = 10.0f;
  system.lifetime = {5.0f, 5.0f};
  // Each frame is owed only a sixth of a particle. Stepping the loop instead of the system also
  // shows that the frame loop reaches it.
  for (int i = 0; i < 60; ++i) loop.Step(1.0f / 60.0f);
  // Ten a second, the fractions carried from frame to frame.
  EXPECT_NEAR(static_cast<double>(system.particles().size()), 10.0, 1.0);
}

// A cone with no spread throws straight along the emitter's forward axis,
// and gravity bends the flight.
TEST_F(ParticleSystemTest, ParticlesFlyAlongTheEmittersAimAndFall) {
  ParticleSystem& system = System();
  system.spread = 0.0f;
  system.speed = {2.0f, 2.0f};
  system.gravity = Vector3(0.0f, -10.0f, 0.0f);
  system.transform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
  system.transform().SetEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));  // aimed up
  system.Emit(1);
  // A reference into the system's list, so the checks after Step read the moved particle.
  const engine::Particle& p = system.particles().front();
  EXPECT_NEAR(glm::distance(p.velocity, Vector3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
  system.Step(0.1f);
  // Gravity is applied to the velocity before the position moves: 2 - 10 * 0.1 = 1, then 1 * 0.1 =
  // 0.1 upwards. Moving first would give 0.2.
  EXPECT_NEAR(p.position.y, 2.0f + 0.1f, 1e-3f);  // 2 - 1 m/s after a tenth
  EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, LocalParticlesRideAlongWithTheEmitter) {
  ParticleSystem& local = System();
  ParticleSystem& world = System();
  local.localSpace = true;
  // With no speed of their own, the particles can only differ by what the emitter's later move
  // does to them, which is why Emit comes before SetPosition.
  for (ParticleSystem* s : {&local, &world}) {
    s->speed = {0.0f, 0.0f};
    s->Emit(1);
    s->transform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
  }
  EXPECT_NEAR(local.LookOf(local.particles().front()).position.z, 10.0f, 1e-4f);
  EXPECT_NEAR(world.LookOf(world.particles().front()).position.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, AParticleFadesInQuicklyShrinksAndFadesOut) {
  ParticleSystem& system = System();
  system.size = {1.0f, 0.0f};
  system.sizeJitter = 0.0f;
  system.lifetime = {1.0f, 1.0f};
  system.Emit(1);
  const engine::Particle& p = system.particles().front();
  EXPECT_EQ(system.LookOf(p).color.a, 0.0f);
  system.Step(0.25f);
  // Kept as a copy, since the particle goes on ageing. At a quarter of its life, the size running
  // from 1 to 0 stands at 0.75.
  const engine::ParticleLook young = system.LookOf(p);
  system.Step(0.5f);
  const engine::ParticleLook old = system.LookOf(p);
  EXPECT_NEAR(young.size, 0.75f, 1e-4f);
  EXPECT_GT(young.color.a, 0.9f);
  EXPECT_LT(old.color.a, young.color.a);
  EXPECT_LT(old.size, young.size);
}

TEST_F(ParticleSystemTest, ConfiguredFromItsTemplateFields) {
  auto json = engine::JsonValue::Parse(
      R"({"glyph": "star", "colors": ["#ff0000", [0, 1, 0]],
      "lifetime": [0.2, 0.3], "burst": 4, "localSpace": true, "maxParticles": 100000})");
  ASSERT_TRUE(json);
  ParticleSystem system;
  system.Configure(*json);
  EXPECT_EQ(system.glyph, engine::ParticleGlyph::Star);
  ASSERT_EQ(system.colors.size(), 2u);
  // A colour given as three numbers gets an alpha of 1.
  EXPECT_EQ(system.colors[1], engine::Vector4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(system.lifetime, engine::Vector2(0.2f, 0.3f));
  EXPECT_EQ(system.burst, 4);
  EXPECT_TRUE(system.localSpace);
  // A typo cannot make a frame emit without bound.
  EXPECT_LE(system.maxParticles, 4096);
}

}  // namespace
