/*
 * Draws a frame's particles and trails as one blended, depth-tested call over what is already in
 * the depth buffer. Init builds the GL objects in a local Gl and hands them to gl_ only once
 * everything has succeeded, so a null gl_ makes Draw and WarmUp do nothing. Both feed Submit,
 * which uploads the triangles, sets the uniforms and draws: Draw passes on an EffectMesh, WarmUp a
 * small invisible quad. A GL context must be current throughout, Release included.
 */
#include "engine/render/EffectPass.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/EffectMesh.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/scene/RenderSettings.hpp"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// uFog holds the start and one over the span. With fog from 60 to 230, a vertex at 145 gets f =
// 0.5, so its colour is half fog and its alpha is halved too. The 0.5 added to aGlyph makes int(),
// which truncates, round to the nearest.
constexpr const char* kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFog;
uniform vec3 uFogColor;
out vec2 vUv;
out vec4 vColor;
flat out int vGlyph;
void main() {
  float f = clamp((distance(aPosition, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0);
  f = f * f * (3.0 - 2.0 * f);
  vUv = aUv;
  vColor = vec4(mix(aColor.rgb, uFogColor, f), aColor.a * (1.0 - f));
  vGlyph = int(aGlyph + 0.5);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The pictures are drawn, not sampled: no textures to load or filter.
constexpr const char* kEffectFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vGlyph;
out vec4 fragColor;
void main() {
  vec3 rgb = vColor.rgb;
  float a;
  if (vGlyph == 0) {
    // Ribbon: soft along both edges.
    a = 1.0 - smoothstep(0.55, 1.0, abs(vUv.y * 2.0 - 1.0));
  } else {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    if (vGlyph == 1) {
      a = 1.0 - smoothstep(0.45, 1.0, r);
    } else {
      // Star: a white-hot core and four thin rays.
      float core = 1.0 - smoothstep(0.0, 0.42, r);
      float rays = max(1.0 - smoothstep(0.0, 0.16, abs(p.x)), 1.0 - smoothstep(0.0, 0.16, abs(p.y)));
      a = max(core, rays * (1.0 - r));
      rgb = mix(rgb, vec3(1.0), core * 0.7);
    }
  }
  a *= vColor.a;
  if (a <= 0.004) discard;
  fragColor = vec4(rgb, a);
}
)";

}  // namespace

struct EffectPass::Gl {
  GLuint program = 0;
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  // Both capacities are in bytes.
  std::size_t vertexCapacity = 0;
  std::size_t indexCapacity = 0;
  GLint viewProj = -1, cameraPos = -1, fog = -1, fogColor = -1;

  // GL ignores the name 0 in these deletes, so a Gl that Init abandoned halfway can be destroyed
  // as well.
  ~Gl() {
    glDeleteProgram(program);
    const std::array<GLuint, 2> buffers{vertices, indices};
    glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    glDeleteVertexArrays(1, &vao);
  }
};

EffectPass::EffectPass() = default;
EffectPass::~EffectPass() = default;

// Afterwards Draw returns 0 until Init succeeds again.
void EffectPass::Release() { gl_.reset(); }

bool EffectPass::Init() {
  auto gl = std::make_unique<Gl>();
  gl->program = gl::LinkProgram(kEffectVertex, kEffectFragment, "Effect");
  if (!gl->program) return false;
  gl->viewProj = glGetUniformLocation(gl->program, "uViewProj");
  gl->cameraPos = glGetUniformLocation(gl->program, "uCameraPos");
  gl->fog = glGetUniformLocation(gl->program, "uFog");
  gl->fogColor = glGetUniformLocation(gl->program, "uFogColor");

  glGenVertexArrays(1, &gl->vao);
  glGenBuffers(1, &gl->vertices);
  glGenBuffers(1, &gl->indices);
  glBindVertexArray(gl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vertices);
  // The vertex array records this binding, so Submit gets the index buffer just by binding the
  // vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indices);
  struct Attribute {
    GLint components;
    std::size_t offset;
  };
  // The position in this array is the attribute's location in the vertex shader; the two orders
  // must agree.
  constexpr std::array<Attribute, 4> attributes{{{3, offsetof(EffectVertex, position)},
                                                 {2, offsetof(EffectVertex, uv)},
                                                 {4, offsetof(EffectVertex, color)},
                                                 {1, offsetof(EffectVertex, glyph)}}};
  for (GLuint i = 0; i < attributes.size(); ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attributes[i].components, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          gl::Offset(attributes[i].offset));
  }
  glBindVertexArray(0);

  if (!gl::SetUpSucceeded("Effect pass")) return false;
  gl_ = std::move(gl);
  return true;
}

// Returns the number of draw calls made. The viewport is left as the caller set it.
std::size_t EffectPass::Draw(const EffectMesh& mesh, const CameraMatrices& camera,
                             const RenderSettings& settings) {
  if (!gl_ || mesh.empty()) return 0;
  Submit(mesh.vertices(), mesh.indices(), camera.viewProj, camera.position, settings.fogStart,
         settings.fogEnd, settings.skyHorizon);
  return 1;
}

void EffectPass::WarmUp(int width, int height) {
  if (!gl_ || width <= 0 || height <= 0) return;
  // Clip space straight: the quad is 4 pixels wide at mid depth, all its
  // colour's alpha zero, so every pixel is discarded as a faded one is.
  const float dx = 4.0f / static_cast<float>(width);
  const float dy = 4.0f / static_cast<float>(height);
  std::vector<EffectVertex> vertices(4);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Bit 0 of i is u and bit 1 is v: corners (0,0), (1,0), (0,1), (1,1), which the indices join
    // into two triangles sharing the edge 1-2.
    const float u = static_cast<float>(i & 1);
    const float v = static_cast<float>(i >> 1);
    vertices[i] = {
        {u * dx, v * dy, 0.5f}, {u, v}, {1.0f, 1.0f, 1.0f, 0.0f}, static_cast<float>(EffectGlyph::Dot)};
  }
  glViewport(0, 0, width, height);
  // Nearer than the fog starts, which the shader works out all the same.
  Submit(vertices, {0, 1, 2, 2, 1, 3}, Matrix4(1.0f), Vector3(0.0f), 60.0f, 230.0f, Vector3(0.0f));
}

void EffectPass::Submit(const std::vector<EffectVertex>& vertices, const std::vector<std::uint32_t>& indices,
                        const Matrix4& viewProj, const Vector3& cameraPos, float fogStart, float fogEnd,
                        const Vector3& fogColor) {
  Gl& gl = *gl_;
  glBindVertexArray(gl.vao);

  // A fresh store each frame: the driver may still be reading last frame's.
  const auto upload = [](GLenum target, std::size_t bytes, std::size_t& capacity, const void* data) {
    // Grows at least twofold and never shrinks: from 1000 bytes, a need of 1200 gives 2000 and a
    // need of 3000 gives 3000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  };
  glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
  upload(GL_ARRAY_BUFFER, vertices.size() * sizeof(EffectVertex), gl.vertexCapacity, vertices.data());
  upload(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), gl.indexCapacity, indices.data());

  glUseProgram(gl.program);
  glUniformMatrix4fv(gl.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  gl::Uniform(gl.cameraPos, cameraPos);
  gl::Uniform(gl.fogColor, fogColor);
  // The floor keeps the division finite when the fog ends at or before its start.
  glUniform2f(gl.fog, fogStart, 1.0f / std::max(fogEnd - fogStart, 1e-3f));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Tested but not written: the scene hides effects, yet overlapping quads do not cut holes in one
  // another.
  glDepthMask(GL_FALSE);
  // Quads face the camera either way round, and a ribbon is seen from both
  // sides.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha takes a factor of one, so half-transparent over opaque stays 0.5 + 0.5 = 1; GL_SRC_ALPHA
  // would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  // Set to fixed values, not to what was found. With depth writes left off, a later depth clear
  // would do nothing.
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
