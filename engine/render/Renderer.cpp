#include "engine/render/Renderer.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Time.hpp"
#include "engine/fx/EffectSet.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/ShapeMesh.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/RenderSettings.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/ShapeSet.hpp"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

// The software rasteriser shades half a million pixels a frame: everything
// that varies slowly (ambient light, fog) is worked out per vertex, and the
// pixel only places the sun's bands.
constexpr const char* kShapeVertex = R"(#version 300 es
layout(location = 0) in vec3 aCorner;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iNormal0;
layout(location = 6) in vec3 iNormal1;
layout(location = 7) in vec3 iNormal2;
layout(location = 8) in vec3 iHalf;
layout(location = 9) in vec3 iRadius;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec2 uFog;
uniform vec3 uSunDir;
uniform vec3 uFogColor;
// Two slots of four, which the rasteriser interpolates as cheaply as it can:
out vec4 vBase;  // ambient light and fog; the sun's angle, scaled to the
                 // first band edge's width (linear, so it interpolates
                 // exactly as a normal would)
out vec4 vSun;   // what the full sun adds; alpha
void main() {
  vec4 p = vec4(aCorner * (iHalf - iRadius) + aNormal * iRadius, 1.0);
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * (aNormal / max(iRadius, vec3(1e-4))));
  float f = clamp((distance(world, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0);
  f = f * f * (3.0 - 2.0 * f);
  vec3 ambient = iColor.rgb * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vBase = vec4(mix(ambient, uFogColor, f), dot(n, uSunDir) * 12.5 + 0.5);
  vSun = vec4(iColor.rgb * uSunColor * (1.0 - f), iColor.a);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Soft toon light: the sun in three bands with narrow soft edges over the
// sky's light from above and the ground's from below, then the fog. Each
// edge is a ramp clamped to 0..1, written as (|t| - |t - 1| + 1) / 2: the
// software rasteriser pays several times more per pixel for clamp, min or
// max than for abs. uBandSteps holds the halves already folded together
// (see BandSteps).
constexpr const char* kShapeFragment = R"(#version 300 es
precision mediump float;
in vec4 vBase;
in vec4 vSun;
uniform vec3 uBandSteps;
out vec4 fragColor;
void main() {
  float t = vBase.w;
  float band = uBandSteps.x + uBandSteps.y * (abs(t) - abs(t - 1.0)) +
               uBandSteps.z * (abs(t - 5.75) - abs(t - 6.75));
  fragColor = vec4(vBase.rgb + vSun.rgb * band, vSun.a);
}
)";

// The light levels (away, edge-on, facing) as the fragment shader's ramps
// take them: the level at the middle of both ramps, and half of each step.
Vector3 BandSteps(const Vector3& bands) {
  return {bands.x + 0.5f * (bands.z - bands.x), 0.5f * (bands.y - bands.x), 0.5f * (bands.z - bands.y)};
}

// The sky: a strip of rows across the screen at the far plane, coloured per
// vertex by how high each looks; the pixels only take the blend, which is
// what keeps a third of the screen cheap.
constexpr int kSkyRows = 24;
// Needs no vertex buffer: the low bit of gl_VertexID picks the left or right edge and the
// remaining bits the row. With uRows at 24, vertex 49 is x = 1 in row 24, so y = 1, the top right
// corner. Each vertex is taken back through the inverse matrix to a point on the far plane, and
// its direction from the camera picks the colour, which reaches uSkyTop at a height of 0.55.
constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDir;
uniform float uRows;
out vec3 vColor;
void main() {
  vec2 ndc = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) / uRows * 2.0 - 1.0);
  vec4 p = uInvViewProj * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uCameraPos);
  vec3 c = mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.55, dir.y));
  float sun = max(dot(dir, uSunDir), 0.0);
  vColor = c + vec3(0.18, 0.17, 0.14) * sun * sun * sun * sun;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

constexpr GLsizei kInstanceStride = sizeof(InstanceData);

}  // namespace

struct Renderer::Gl {
  // Where one mesh lies in the shared index buffer. firstIndex counts indices, not bytes, so the
  // draw multiplies it by the index size.
  struct MeshRange {
    GLsizei indexCount = 0;
    std::size_t firstIndex = 0;
    std::size_t triangles = 0;
  };

  GLuint shapeProgram = 0;
  GLuint skyProgram = 0;
  GLuint vao = 0;
  GLuint skyVao = 0;
  GLuint meshVertices = 0;
  GLuint meshIndices = 0;
  GLuint instanceBuffer = 0;
  // In bytes; it grows with the largest frame so far and never shrinks.
  std::size_t instanceCapacity = 0;
  // A slot is mesh * 2 + detail, so mesh value 3 with detail value 1 is slot 7. Init and the draw
  // code must agree on this. Slots that Init skips keep an indexCount of 0.
  std::array<MeshRange, DrawList::kMeshKinds * 2> meshes{};  // by mesh, then detail

  struct {
    GLint viewProj, sunDir, sunColor, ambientSky, ambientGround, bands, cameraPos, fogColor, fog;
  } shape{};
  struct {
    GLint invViewProj, cameraPos, skyTop, skyHorizon, sunDir, rows;
  } sky{};

  // Also runs on a half-built Gl when Init fails. GL ignores the name 0 in these calls, so objects
  // not yet made need no check.
  ~Gl() {
    glDeleteProgram(shapeProgram);
    glDeleteProgram(skyProgram);
    const std::array<GLuint, 3> buffers{meshVertices, meshIndices, instanceBuffer};
    glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    const std::array<GLuint, 2> arrays{vao, skyVao};
    glDeleteVertexArrays(static_cast<GLsizei>(arrays.size()), arrays.data());
  }

  // ES 3.0 cannot start an instanced draw at a chosen instance, so the attribute pointers are
  // moved to the batch's first instance instead. The pointers are stored in the bound vertex
  // array, so vao must be bound before the call. The locations and component counts have to match
  // the inputs of kShapeVertex.
  void PointInstances(std::size_t firstInstance) const {
    const std::size_t base = firstInstance * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // One attribute per matrix row: for i = 2, location 4 reads the third row, 2 * 4 * 4 = 32
    // bytes into rows, and location 7 the third normal row, 24 bytes into normal.
    for (GLuint i = 0; i < 3; ++i) {
      glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            gl::Offset(base + offsetof(InstanceData, rows) + i * 4 * sizeof(float)));
      glVertexAttribPointer(5 + i, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                            gl::Offset(base + offsetof(InstanceData, normal) + i * 3 * sizeof(float)));
    }
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                          gl::Offset(base + offsetof(InstanceData, half)));
    glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                          gl::Offset(base + offsetof(InstanceData, radius)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          gl::Offset(base + offsetof(InstanceData, color)));
  }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init() {
  auto gl = std::make_unique<Gl>();
  gl->shapeProgram = gl::LinkProgram(kShapeVertex, kShapeFragment, "Shape");
  gl->skyProgram = gl::LinkProgram(kSkyVertex, kSkyFragment, "Sky");
  if (!gl->shapeProgram || !gl->skyProgram || !effects_.Init()) return false;

  const GLuint sp = gl->shapeProgram;
  gl->shape = {glGetUniformLocation(sp, "uViewProj"),
               glGetUniformLocation(sp, "uSunDir"),
               glGetUniformLocation(sp, "uSunColor"),
               glGetUniformLocation(sp, "uAmbientSky"),
               glGetUniformLocation(sp, "uAmbientGround"),
               glGetUniformLocation(sp, "uBandSteps"),
               glGetUniformLocation(sp, "uCameraPos"),
               glGetUniformLocation(sp, "uFogColor"),
               glGetUniformLocation(sp, "uFog")};
  const GLuint kp = gl->skyProgram;
  gl->sky = {glGetUniformLocation(kp, "uInvViewProj"), glGetUniformLocation(kp, "uCameraPos"),
             glGetUniformLocation(kp, "uSkyTop"),      glGetUniformLocation(kp, "uSkyHorizon"),
             glGetUniformLocation(kp, "uSunDir"),      glGetUniformLocation(kp, "uRows")};

  // Every kind's mesh in one pair of buffers; indices are absolute, as ES 3.0
  // has no base vertex.
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (std::size_t slot = 0; slot < gl->meshes.size(); ++slot) {
    const auto shapeKind = static_cast<ShapeKind>(slot / 2);
    const auto detail = static_cast<MeshDetail>(slot % 2);
    if (MeshKindOf(shapeKind) != shapeKind) continue;
    if (detail == MeshDetail::Far && !HasDetailLevels(shapeKind)) continue;
    const MeshData mesh = BuildShapeMesh(shapeKind, detail);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    gl->meshes[slot].firstIndex = indices.size();
    gl->meshes[slot].indexCount = static_cast<GLsizei>(mesh.indices.size());
    gl->meshes[slot].triangles = mesh.indices.size() / 3;
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
  }

  glGenVertexArrays(1, &gl->vao);
  glGenVertexArrays(1, &gl->skyVao);
  glGenBuffers(1, &gl->meshVertices);
  glGenBuffers(1, &gl->meshIndices);
  glGenBuffers(1, &gl->instanceBuffer);
  glBindVertexArray(gl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->meshVertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        gl::Offset(offsetof(MeshVertex, corner)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        gl::Offset(offsetof(MeshVertex, normal)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->meshIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  for (GLuint a = 2; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  if (!gl::SetUpSucceeded("Renderer")) return false;
  gl_ = std::move(gl);
  return true;
}

bool Renderer::WarmUp(int width, int height) {
  if (!gl_ || width <= 0 || height <= 0) return false;
  Gl& gl = *gl_;
  // The opaque shapes, then the see-through ones, then the particles and
  // trails; the sky is drawn by every frame already. The states are
  // DrawScene's for each.
  if (warmUpStep_ > 2) return false;
  if (warmUpStep_ == 2) {
    ++warmUpStep_;
    effects_.WarmUp(width, height);
    return false;
  }
  const bool transparent = warmUpStep_ == 1;
  ++warmUpStep_;

  // A unit box, a few pixels across at mid depth.
  InstanceData speck{};
  for (int i = 0; i < 3; ++i) {
    speck.rows[i][i] = 1.0f;
    speck.normal[i][i] = 1.0f;
    speck.half[i] = 0.5f;
  }
  for (float& c : speck.color) c = transparent ? 0.5f : 1.0f;
  const Matrix4 viewProj = glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.0f, 0.5f)) *
                           glm::scale(Matrix4(1.0f), Vector3(4.0f / static_cast<float>(width),
                                                             4.0f / static_cast<float>(height), 0.01f));

  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }

  glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
  gl.instanceCapacity = std::max(gl.instanceCapacity, sizeof(InstanceData));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.instanceCapacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(InstanceData), &speck);
  glUseProgram(gl.shapeProgram);
  glUniformMatrix4fv(gl.shape.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glBindVertexArray(gl.vao);
  gl.PointInstances(0);
  const Gl::MeshRange& box = gl.meshes[static_cast<std::size_t>(ShapeKind::Box) * 2];
  glDrawElementsInstanced(GL_TRIANGLES, box.indexCount, GL_UNSIGNED_INT,
                          gl::Offset(box.firstIndex * sizeof(std::uint32_t)), 1);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return true;
}

void Renderer::Release() {
  // A program still in use outlives its deletion.
  glUseProgram(0);
  scaled_.reset();
  effects_.Release();
  gl_.reset();
}

void Renderer::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

RenderStats Renderer::Render(Scene& scene, const Camera* camera, int width, int height) {
  if (!gl_ || width <= 0 || height <= 0) return {};
  if (renderScale_ >= 1.0f) return DrawScene(scene, camera, width, height);
  const int w = std::max(1, static_cast<int>(static_cast<float>(width) * renderScale_ + 0.5f));
  const int h = std::max(1, static_cast<int>(static_cast<float>(height) * renderScale_ + 0.5f));
  if (!scaled_ || scaled_->width() != w || scaled_->height() != h) {
    scaled_ = std::make_unique<OffscreenTarget>();
    if (!scaled_->Create(w, h)) {
      // Logged by Create; the full size still draws.
      scaled_.reset();
      renderScale_ = 1.0f;
      return DrawScene(scene, camera, width, height);
    }
  }
  // A picture may be taken into a target of the caller's: back to that one.
  GLint outer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer);
  scaled_->Bind();
  const RenderStats stats = DrawScene(scene, camera, w, h);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(outer));
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer));
  glViewport(0, 0, width, height);
  return stats;
}

RenderStats Renderer::DrawScene(Scene& scene, const Camera* camera, int width, int height) {
  RenderStats stats;
  Gl& gl = *gl_;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const CameraMatrices view =
      camera ? MatricesFor(*camera, aspect)
             : MatricesFor(Vector3(0.0f), math::Identity(), 60.0f, 0.3f, 1000.0f, aspect);

  const RenderSettings& s = scene.Extension<RenderSettings>();
  // Where the shaders' fog is whole.
  const float fogFull = s.fogStart + std::max(s.fogEnd - s.fogStart, 1e-3f);
  drawList_.Build(scene.Extension<ShapeSet>().shapes(), view, static_cast<float>(height), fogFull);
  const auto& instances = drawList_.instances();
  stats.instances = instances.size();
  stats.culled = drawList_.culled();

  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Our world is left-handed: the mirror into GL's eye space turns outward
  // faces clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  if (!instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    if (bytes > gl.instanceCapacity) gl.instanceCapacity = std::max(bytes, gl.instanceCapacity * 2);
    // A fresh store each frame: the driver may still be reading last frame's.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
  }

  const Vector3 sun = glm::normalize(s.sunDirection);
  glUseProgram(gl.shapeProgram);
  glUniformMatrix4fv(gl.shape.viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
  gl::Uniform(gl.shape.sunDir, sun);
  gl::Uniform(gl.shape.sunColor, s.sunColor);
  gl::Uniform(gl.shape.ambientSky, s.ambientSky);
  gl::Uniform(gl.shape.ambientGround, s.ambientGround);
  gl::Uniform(gl.shape.bands, BandSteps(s.bands));
  gl::Uniform(gl.shape.cameraPos, view.position);
  gl::Uniform(gl.shape.fogColor, s.skyHorizon);
  glUniform2f(gl.shape.fog, s.fogStart, 1.0f / std::max(s.fogEnd - s.fogStart, 1e-3f));
  glBindVertexArray(gl.vao);

  const auto draw = [&](const DrawBatch& batch) {
    const Gl::MeshRange& mesh =
        gl.meshes[static_cast<std::size_t>(batch.mesh) * 2 + static_cast<std::size_t>(batch.detail)];
    gl.PointInstances(batch.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT,
                            gl::Offset(mesh.firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    stats.triangles += mesh.triangles * batch.instanceCount;
  };

  const auto& batches = drawList_.batches();
  for (const DrawBatch& b : batches) {
    if (!b.transparent) draw(b);
  }

  // The sky fills only what no opaque shape covers, so its pixels are shaded once.
  glUseProgram(gl.skyProgram);
  const Matrix4 inverse = glm::inverse(view.viewProj);
  glUniformMatrix4fv(gl.sky.invViewProj, 1, GL_FALSE, &inverse[0][0]);
  gl::Uniform(gl.sky.cameraPos, view.position);
  gl::Uniform(gl.sky.skyTop, s.skyTop);
  gl::Uniform(gl.sky.skyHorizon, s.skyHorizon);
  gl::Uniform(gl.sky.sunDir, sun);
  glUniform1f(gl.sky.rows, static_cast<float>(kSkyRows));
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // the strip is wound as GL likes, not as our shapes are
  glBindVertexArray(gl.skyVao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, (kSkyRows + 1) * 2);
  glEnable(GL_CULL_FACE);
  ++stats.drawCalls;

  if (std::any_of(batches.begin(), batches.end(), [](const DrawBatch& b) { return b.transparent; })) {
    glUseProgram(gl.shapeProgram);
    glBindVertexArray(gl.vao);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawBatch& b : batches) {
      if (b.transparent) draw(b);
    }
    glDisable(GL_BLEND);
  }

  // Particles and trails last: they are see-through and never hide a shape.
  effectMesh_.Build(scene.Extension<EffectSet>(), view, Time::time);
  stats.drawCalls += effects_.Draw(effectMesh_, view, s);
  stats.triangles += effectMesh_.indices().size() / 3;

  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return stats;
}

}  // namespace engine
