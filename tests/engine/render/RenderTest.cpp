// Pictures drawn by the real renderer on whatever GL ES 3.0 there is here
// (Mesa's llvmpipe through SDL's offscreen driver, or a display); skipped
// where no context can be made.
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/TrailRenderer.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/OffscreenTarget.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/RenderSettings.hpp"
#include "engine/scene/Scene.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::ShapeKind;
using engine::Vector3;
using engine::Vector4;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

class RenderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    std::string whyNot;
    window = engine::SdlWindow::Open(options, &whyNot).release();
    if (!window) {
      options.offscreen = false;
      window = engine::SdlWindow::Open(options, &whyNot).release();
    }
    if (!window) skipReason = new std::string(whyNot);
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
    delete skipReason;
    skipReason = nullptr;
  }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "no GL ES 3.0 context here: " << *skipReason;
    ASSERT_TRUE(renderer.Init());
    ASSERT_TRUE(target.Create(kWidth, kHeight));
  }

  engine::SceneObject& CameraAt(Vector3 position, Vector3 euler, float fov) {
    engine::SceneObject& o = scene.CreateObject("Main Camera");
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    auto& camera = o.AddComponent<engine::Camera>();
    camera.fieldOfView = fov;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 300.0f;
    return o;
  }

  engine::ShapeRenderer& Shape(ShapeKind kind, Vector3 position, Vector3 size, const char* hex,
                               Vector3 rotation = Vector3(0.0f), float roundness = 0.15f) {
    engine::SceneObject& o = scene.CreateObject("Shape");
    o.transform().SetPosition(position);
    auto& s = o.AddComponent<engine::ShapeRenderer>();
    s.shape = kind;
    s.size = size;
    s.rotation = rotation;
    s.roundness = roundness;
    unsigned r = 0, g = 0, b = 0, a = 255;
    const int n = std::sscanf(hex, "#%02x%02x%02x%02x", &r, &g, &b, &a);
    if (n < 4) a = 255;
    s.color =
        Vector4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)) /
        255.0f;
    return s;
  }

  Picture Draw() {
    target.Bind();
    stats = renderer.Render(scene, engine::Camera::main(), kWidth, kHeight);
    Picture p{kWidth, kHeight, engine::ReadPixels(kWidth, kHeight)};
    engine::OffscreenTarget::BindDefault();
    return p;
  }

  static inline engine::SdlWindow* window = nullptr;
  static inline std::string* skipReason = nullptr;

  engine::Scene scene;
  engine::Renderer renderer;
  engine::OffscreenTarget target;
  engine::RenderStats stats;
};

// Our world is left-handed with y up: what lies to the camera's right and
// above must be drawn right and up, not mirrored; and so it must be when a
// lowered scale draws it small and stretches it into the caller's target.
TEST_F(RenderTest, RightIsRightAndUpIsUp) {
  engine::Scene::SetCurrent(&scene);
  CameraAt(Vector3(0.0f), Vector3(0.0f), 60.0f);
  Shape(ShapeKind::Box, Vector3(2.0f, 0.0f, 10.0f), Vector3(1.5f), "#ff0000");
  Shape(ShapeKind::Box, Vector3(-2.0f, 0.0f, 10.0f), Vector3(1.5f), "#0000ff");
  Shape(ShapeKind::Box, Vector3(0.0f, 3.0f, 10.0f), Vector3(1.5f), "#00ff00");
  for (const float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    renderer.SetRenderScale(scale);
    const Picture p = Draw();

    // Rows run top to bottom. A fov of 60 at depth 10 spans ±5.77 up and
    // ±3.25 across; the boxes sit at about x ±0.31 and y +0.26 of the half-frame.
    const auto dominant = [&](int x, int y) {
      const std::uint8_t* c = p.at(x, y);
      if (c[0] > c[1] + 60 && c[0] > c[2] + 60) return 'r';
      if (c[1] > c[0] + 60 && c[1] > c[2] + 60) return 'g';
      if (c[2] > c[0] + 60 && c[2] > c[1] + 60) return 'b';
      return '-';
    };
    const int cx = kWidth / 2, cy = kHeight / 2;
    const int across = static_cast<int>(0.615f * static_cast<float>(cx));
    const int up = static_cast<int>(0.52f * static_cast<float>(cy));
    EXPECT_EQ(dominant(cx + across, cy), 'r');
    EXPECT_EQ(dominant(cx - across, cy), 'b');
    EXPECT_EQ(dominant(cx, cy - up), 'g');
    EXPECT_EQ(dominant(cx, cy + up), '-');
    EXPECT_EQ(stats.drawCalls, 2u);  // the boxes and the sky
  }
  engine::Scene::SetCurrent(nullptr);
}

// The scene's settings colour the sky and the fog: a theme changes them
// through its scene, never through the renderer.
TEST_F(RenderTest, TheScenesSettingsColourSkyAndFog) {
  engine::Scene::SetCurrent(&scene);
  CameraAt(Vector3(0.0f), Vector3(0.0f), 60.0f);
  auto& settings = scene.Extension<engine::RenderSettings>();
  settings.skyTop = Vector3(1.0f, 0.0f, 0.0f);
  settings.skyHorizon = Vector3(0.0f, 0.0f, 1.0f);
  settings.sunColor = Vector3(0.0f);
  settings.fogStart = 0.0f;
  settings.fogEnd = 1.0f;
  // Far in the fog below the horizon: it takes the horizon's colour.
  Shape(ShapeKind::Box, Vector3(0.0f, -3.0f, 20.0f), Vector3(4.0f, 1.0f, 1.0f), "#00ff00");
  const Picture p = Draw();
  engine::Scene::SetCurrent(nullptr);
  const std::uint8_t* top = p.at(kWidth / 2, 2);
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 60);
  const std::uint8_t* box = p.at(kWidth / 2, kHeight / 2 + kHeight / 8);
  EXPECT_LT(box[1], 10);
  EXPECT_GT(box[2], 245);
}

// A small track scene with every kind of shape, see-through ones included,
// compared with the picture stored beside the tests. On a mismatch the new
// picture is saved for a look (and, if it is right, to replace the old one).
TEST_F(RenderTest, TrackSceneLooksAsStored) {
  engine::Scene::SetCurrent(&scene);
  CameraAt(Vector3(0.0f, 1.89f, -9.68f), Vector3(12.54f, 0.0f, 0.0f), 45.0f);
  Shape(ShapeKind::Box, Vector3(0.0f, -0.1f, 40.0f), Vector3(70.0f, 0.2f, 120.0f), "#5fa83a");
  Shape(ShapeKind::Box, Vector3(0.0f, 0.0f, 40.0f), Vector3(5.0f, 0.02f, 120.0f), "#c89c68");
  for (int i = 0; i < 12; ++i) {
    for (float x : {-0.75f, 0.75f}) {
      Shape(ShapeKind::Box, Vector3(x, 0.011f, -5.0f + 6.0f * static_cast<float>(i)),
            Vector3(0.08f, 0.02f, 1.6f), "#e6cf9e");
    }
  }
  Shape(ShapeKind::RoundedBox, Vector3(-1.5f, 0.35f, 8.0f), Vector3(1.2f, 0.7f, 0.3f), "#e8462f",
        Vector3(0.0f), 0.08f);
  Shape(ShapeKind::Wedge, Vector3(1.5f, 0.4f, 14.0f), Vector3(1.4f, 0.8f, 3.0f), "#3d8ee0");
  Shape(ShapeKind::QuarterPipe, Vector3(-4.0f, 1.0f, 20.0f), Vector3(2.0f, 2.0f, 2.0f), "#ee6fb5",
        Vector3(0.0f, 90.0f, 0.0f));
  for (int i = 0; i < 5; ++i) {
    const float z = 4.0f + 1.2f * static_cast<float>(i);
    Shape(ShapeKind::Cylinder, Vector3(0.0f, 0.5f, z), Vector3(0.5f, 0.06f, 0.5f), "#f5c21b",
          Vector3(90.0f, 0.0f, 0.0f));
    Shape(ShapeKind::Torus, Vector3(0.0f, 0.5f, z), Vector3(0.5f, 0.08f, 0.5f), "#d9a514",
          Vector3(90.0f, 0.0f, 0.0f), 0.12f);
  }
  for (int i = 0; i < 4; ++i) {
    const float z = 6.0f + 9.0f * static_cast<float>(i);
    for (float x : {-5.0f, 5.5f}) {
      Shape(ShapeKind::Cylinder, Vector3(x, 1.0f, z), Vector3(0.4f, 2.0f, 0.4f), "#7a4a26");
      Shape(ShapeKind::Cone, Vector3(x, 3.2f, z), Vector3(2.2f, 3.0f, 2.2f), "#3f8f3a");
      Shape(ShapeKind::Sphere, Vector3(x + 1.5f, 0.4f, z + 2.0f), Vector3(1.4f, 0.9f, 1.2f), "#58b548");
    }
  }
  Shape(ShapeKind::Capsule, Vector3(0.0f, 0.6f, -6.0f), Vector3(0.35f, 1.2f, 0.45f), "#6cc04a");
  Shape(ShapeKind::Disc, Vector3(1.5f, 0.05f, 20.0f), Vector3(1.0f, 0.02f, 1.0f), "#ffffff");
  Shape(ShapeKind::Cylinder, Vector3(0.0f, 0.005f, -6.0f), Vector3(1.0f, 0.005f, 1.3f), "#0000003a");
  Shape(ShapeKind::Cylinder, Vector3(0.0f, 0.006f, -6.0f), Vector3(0.7f, 0.006f, 1.0f), "#00000050");
  Shape(ShapeKind::Box, Vector3(0.0f, 1.8f, 24.0f), Vector3(5.4f, 3.6f, 0.06f), "#7fdcff66");
  Shape(ShapeKind::Plane, Vector3(0.0f, 4.0f, 30.0f), Vector3(7.0f, 1.0f, 7.0f), "#ffffff30",
        Vector3(-90.0f, 0.0f, 0.0f));
  const Picture p = Draw();
  engine::Scene::SetCurrent(nullptr);

  // Nine opaque meshes, some near and some far, the sky, three see-through
  // runs: within a frame's budget of draw calls.
  EXPECT_LE(stats.drawCalls, 20u);

  const std::filesystem::path reference =
      std::filesystem::path(PEDALOSAUR_TEST_FIXTURES) / "render" / "TrackScene.png";
  const std::filesystem::path saved =
      std::filesystem::path(PEDALOSAUR_RENDER_OUTPUT) / "TrackScene.actual.png";
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> stored(
      stbi_load(reference.string().c_str(), &w, &h, &channels, 4), stbi_image_free);
  bool matches = stored && w == kWidth && h == kHeight;
  double meanDifference = 0.0;
  std::size_t farOff = 0;
  if (matches) {
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
      int worst = 0;
      for (std::size_t c = 0; c < 3; ++c) {
        const int d = std::abs(static_cast<int>(p.rgba[i + c]) - static_cast<int>(stored.get()[i + c]));
        meanDifference += d;
        worst = std::max(worst, d);
      }
      if (worst > 40) ++farOff;
    }
    meanDifference /= static_cast<double>(p.rgba.size() / 4 * 3);
    // Drivers round differently at edges; a changed picture differs in many places.
    matches = meanDifference < 1.5 && farOff < p.rgba.size() / 4 / 200;
  }
  if (!matches) {
    std::filesystem::create_directories(saved.parent_path());
    engine::WritePng(saved.string(), kWidth, kHeight, p.rgba);
  }
  EXPECT_TRUE(matches) << (stored ? "" : "no stored picture; ") << "mean difference " << meanDifference
                       << ", pixels far off " << farOff << "; the new picture is " << saved.string()
                       << ", the stored one " << reference.string();
}

// Particles and trails come last, in one call, see-through over the ground
// and hidden behind what stands in front of them.
TEST_F(RenderTest, EffectsAreOneCallOverTheSceneAndBehindWhatHidesThem) {
  engine::Scene::SetCurrent(&scene);
  CameraAt(Vector3(0.0f, 2.0f, -6.0f), Vector3(15.0f, 0.0f, 0.0f), 60.0f);
  auto& settings = scene.Extension<engine::RenderSettings>();
  settings.fogStart = 500.0f;
  settings.fogEnd = 600.0f;
  Shape(ShapeKind::Box, Vector3(0.0f, -0.1f, 10.0f), Vector3(20.0f, 0.2f, 40.0f), "#202020");
  // A wall hiding everything right of x = 0 at the particles' depth.
  Shape(ShapeKind::Box, Vector3(1.5f, 1.0f, 2.0f), Vector3(3.0f, 2.0f, 0.2f), "#0000ff");

  const auto sparks = [&](float x) -> engine::ParticleSystem& {
    engine::SceneObject& o = scene.CreateObject("Sparks");
    o.transform().SetPosition(Vector3(x, 1.0f, 4.0f));
    auto& system = o.AddComponent<engine::ParticleSystem>();
    system.speed = {0.0f, 0.0f};
    system.size = {0.8f, 0.8f};
    system.sizeJitter = 0.0f;
    system.colors = {Vector4(1.0f, 0.0f, 0.0f, 1.0f)};
    system.Emit(1);
    system.Step(0.1f);
    return system;
  };
  sparks(-1.5f);
  sparks(1.5f);
  engine::SceneObject& trailObject = scene.CreateObject("Trail");
  auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
  trail.width = 1.0f;
  trail.time = 10.0f;
  trail.color = Vector4(1.0f, 1.0f, 1.0f, 0.8f);
  for (int i = 0; i <= 40; ++i) {
    trail.Sample(Vector3(-1.0f, 0.05f, -5.0f + 0.25f * static_cast<float>(i)), 0.01f * static_cast<float>(i));
  }
  const Picture p = Draw();
  engine::Scene::SetCurrent(nullptr);

  EXPECT_EQ(stats.drawCalls, 3u);  // the boxes, the sky, the effects
  const auto reddest = [&](int x0, int x1) {
    int best = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* c = p.at(x, y);
        best = std::max(best, static_cast<int>(c[0]) - static_cast<int>(c[2]));
      }
    }
    return best;
  };
  EXPECT_GT(reddest(0, kWidth / 2), 150) << "the spark on the left is drawn";
  EXPECT_LT(reddest(kWidth / 2, kWidth), 60) << "the spark behind the wall is not";
  // The trail lightens the dark ground left of the middle.
  int lightest = 0;
  for (int x = 0; x < kWidth / 2; ++x)
    lightest = std::max(lightest, static_cast<int>(p.at(x, kHeight * 3 / 4)[1]));
  EXPECT_GT(lightest, 120);
}

// The warm-up draws into the frame the scene then draws over: the frame
// after it must be the very picture a renderer that never warmed up draws,
// overlapping opaque and see-through shapes included.
TEST_F(RenderTest, AWarmUpLeavesNoTraceOnTheFrameDrawnAfterIt) {
  engine::Scene::SetCurrent(&scene);
  CameraAt(Vector3(0.0f, 1.0f, -6.0f), Vector3(8.0f, 0.0f, 0.0f), 60.0f);
  Shape(ShapeKind::Box, Vector3(0.0f, 0.0f, 4.0f), Vector3(3.0f, 1.0f, 2.0f), "#e8462f");
  Shape(ShapeKind::Sphere, Vector3(0.5f, 0.5f, 3.5f), Vector3(1.5f), "#3d8ee0");
  Shape(ShapeKind::Box, Vector3(0.0f, 0.5f, 1.0f), Vector3(4.0f, 2.0f, 0.1f), "#7fdcff66");
  const Picture cold = Draw();

  engine::Renderer warmed;
  ASSERT_TRUE(warmed.Init());
  target.Bind();
  int calls = 1;
  while (warmed.WarmUp(kWidth, kHeight)) ASSERT_LT(++calls, 10) << "the warm-up never ends";
  EXPECT_FALSE(warmed.WarmUp(kWidth, kHeight)) << "a finished warm-up draws nothing more";
  warmed.Render(scene, engine::Camera::main(), kWidth, kHeight);
  const std::vector<std::uint8_t> after = engine::ReadPixels(kWidth, kHeight);
  engine::OffscreenTarget::BindDefault();
  engine::Scene::SetCurrent(nullptr);
  EXPECT_TRUE(after == cold.rgba);
}

// A picture run hands everything back before its picture is encoded: a
// released renderer must leave no program, buffer or array of its own
// behind, draw nothing after, and be destroyed without GL calls.
TEST_F(RenderTest, AReleasedRendererLeavesNoGlObjectsAndDrawsNothing) {
  const auto live = [] {
    int n = 0;
    for (GLuint name = 1; name < 4096; ++name) {
      n += glIsProgram(name) + glIsBuffer(name) + glIsVertexArray(name) + glIsFramebuffer(name);
    }
    return n;
  };
  engine::Scene::SetCurrent(&scene);
  CameraAt(Vector3(0.0f), Vector3(0.0f), 60.0f);
  Shape(ShapeKind::Box, Vector3(0.0f, 0.0f, 10.0f), Vector3(3.0f), "#ff0000");
  const int before = live();
  auto released = std::make_unique<engine::Renderer>();
  ASSERT_TRUE(released->Init());
  // A lowered scale makes its own framebuffer too.
  released->SetRenderScale(0.5f);
  target.Bind();
  EXPECT_GT(released->Render(scene, engine::Camera::main(), kWidth, kHeight).drawCalls, 0u);
  EXPECT_GT(live(), before);
  released->Release();
  EXPECT_EQ(live(), before);
  EXPECT_EQ(released->Render(scene, engine::Camera::main(), kWidth, kHeight).drawCalls, 0u);
  EXPECT_FALSE(released->WarmUp(kWidth, kHeight));
  released.reset();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  engine::OffscreenTarget::BindDefault();
  engine::Scene::SetCurrent(nullptr);
}

}  // namespace
