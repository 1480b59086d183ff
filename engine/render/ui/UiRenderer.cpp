#include "engine/render/ui/UiRenderer.hpp"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/ui/TextLayout.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/widgets/WidgetSystem.hpp"

#ifndef PEDALOSAUR_FONT_DIR
// Used when the build sets no directory; being relative, it depends on the working directory.
#define PEDALOSAUR_FONT_DIR "fonts"
#endif

namespace engine {

namespace {

// The locations must match the attribute pointers set in `Init`. Pixels map to clip space from -1
// to 1, so x = 960 on a screen 1280 wide lands at 0.5. Adding 0.5 to the mode rounds it, so that a
// value just under 1 does not truncate to 0.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Rounded boxes are worked out per pixel from their size, so panels need
// no texture; glyphs are distance fields, crisp at every size.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
flat in int vMode;
uniform sampler2D uGlyphs;
uniform sampler2D uSprites;
uniform float uGlyphScale;
out vec4 fragColor;
void main() {
  vec3 rgb = vColor.rgb;
  float a;
  if (vMode == 0) {
    vec2 q = abs(vUv) - vParams.xy + vParams.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.z;
    a = clamp(0.5 - d / vParams.w, 0.0, 1.0);
  } else if (vMode == 1) {
    float s = texture(uGlyphs, vec2(vUv.x, vUv.y * uGlyphScale)).r;
    float w = max(fwidth(s) * 0.6, 1e-3) + vParams.y;
    a = smoothstep(vParams.x - w, vParams.x + w, s);
  } else {
    vec2 t = texture(uSprites, vUv).rg;
    rgb *= t.r;
    a = t.g;
  }
  a *= vColor.a;
  fragColor = vec4(rgb * a, a);
}
)";

GLuint MakeTexture(GLint internalFormat, int width, int height, GLenum format, const std::uint8_t* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// The glyph texture holds the atlas's rows in use, in a power of two so
// that rescaling its coordinates is exact; it grows as glyphs are baked.
int GlyphTextureRows(const FontAtlas& fonts) {
  int rows = 128;
  while (rows < fonts.rows() && rows < FontAtlas::kHeight) rows *= 2;
  return rows;
}

// Into the bound texture.
void UploadGlyphRows(const FontAtlas& fonts) {
  if (fonts.rows() == 0) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kWidth, fonts.rows(), GL_RED, GL_UNSIGNED_BYTE,
                  fonts.pixels().data());
}

}  // namespace

struct UiRenderer::Gl {
  GLuint program = 0;
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLuint glyphs = 0;
  GLuint sprites = 0;
  GLint screen = -1;
  GLint glyphScale = -1;
  int glyphRows = 0;
  // The atlas version last uploaded; `Draw` compares it to see whether the texture is stale.
  std::uint32_t glyphVersion = 0;

  ~Gl() {
    glDeleteProgram(program);
    const std::array<GLuint, 2> buffers{vertices, indices};
    glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    glDeleteVertexArrays(1, &vao);
    const std::array<GLuint, 2> textures{glyphs, sprites};
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
  }
};

UiRenderer::UiRenderer() : fontDirectory(PEDALOSAUR_FONT_DIR) {}
// Defaulted here, where `Gl` is a complete type that its owning pointer can delete.
UiRenderer::~UiRenderer() = default;

void UiRenderer::AddFonts() {
  if (fontsAdded_) return;
  fontsAdded_ = true;
  // Without its typefaces the UI still shows its panels, buttons and icons.
  if (!fonts_.AddDefaultFaces(fontDirectory)) {
    Log::Warning("UI fonts missing from \"{}\"; texts are not drawn", fontDirectory);
  }
}

bool UiRenderer::Init() {
  if (tried_) return gl_ != nullptr;
  tried_ = true;
  AddFonts();
  if (!sprites_) sprites_ = std::make_unique<SpriteAtlas>();
  batch_ = std::make_unique<UiBatch>(fonts_, *sprites_);
  auto gl = std::make_unique<Gl>();
  gl->program = gl::LinkProgram(kVertex, kFragment, "UI");
  if (!gl->program) return false;
  gl->screen = glGetUniformLocation(gl->program, "uScreen");
  gl->glyphScale = glGetUniformLocation(gl->program, "uGlyphScale");
  glUseProgram(gl->program);
  glUniform1i(glGetUniformLocation(gl->program, "uGlyphs"), 0);
  glUniform1i(glGetUniformLocation(gl->program, "uSprites"), 1);

  // The driver keeps the whole texture, written or not: only the rows in use.
  gl->glyphRows = GlyphTextureRows(fonts_);
  gl->glyphs = MakeTexture(GL_R8, FontAtlas::kWidth, gl->glyphRows, GL_RED, nullptr);
  UploadGlyphRows(fonts_);
  gl->glyphVersion = fonts_.version();
  gl->sprites =
      MakeTexture(GL_RG8, SpriteAtlas::kWidth, SpriteAtlas::kHeight, GL_RG, sprites_->pixels().data());
  sprites_->ReleasePixels();

  glGenVertexArrays(1, &gl->vao);
  glGenBuffers(1, &gl->vertices);
  glGenBuffers(1, &gl->indices);
  glBindVertexArray(gl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vertices);
  constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, gl::Offset(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, gl::Offset(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, gl::Offset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, gl::Offset(offsetof(UiVertex, p0)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, gl::Offset(offsetof(UiVertex, mode)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indices);
  glBindVertexArray(0);

  if (!gl::SetUpSucceeded("UI renderer")) return false;
  gl_ = std::move(gl);
  return true;
}

void UiRenderer::Release() {
  // A program still in use outlives its deletion.
  glUseProgram(0);
  gl_.reset();
  batch_.reset();
  fonts_.Release();
  // Init is not tried again: a released renderer stays dark.
  tried_ = true;
}

UiRenderStats UiRenderer::Draw(Scene& scene, int width, int height) {
  UiRenderStats stats;
  if (width <= 0 || height <= 0) return stats;
  if (!gl_ && scene.Extension<WidgetSystem>().CanvasesTopDown().empty()) return stats;
  if (!Init()) return stats;
  batch_->Build(scene, Vector2(static_cast<float>(width), static_cast<float>(height)));
  const auto& vertices = batch_->vertices();
  const auto& indices = batch_->indices();
  stats.quads = batch_->stats().quads;
  if (indices.empty()) return stats;

  Submit(vertices, indices, width, height);
  ++stats.drawCalls;
  return stats;
}

void UiRenderer::PrepareGlyphs(FontRole role, std::string_view utf8) {
  for (char32_t c : TextLayout::Decode(utf8)) {
    const std::pair<FontRole, char32_t> glyph(role, c);
    // Texts share most of their letters; each is baked once all the same,
    // but a repeat would take a place among a call's few.
    if (std::find(preparedGlyphs_.begin() + static_cast<std::ptrdiff_t>(glyphsBaked_), preparedGlyphs_.end(),
                  glyph) == preparedGlyphs_.end()) {
      preparedGlyphs_.push_back(glyph);
    }
  }
}

void UiRenderer::PrepareGlyphsOf(const JsonValue& layout) {
  const JsonValue components = layout["components"];
  for (std::size_t i = 0; i < components.size(); ++i) {
    const JsonValue c = components[i];
    if (c["type"].AsString() != "Text") continue;
    FontRole role = FontRole::Body;
    if (c["font"].IsString()) ParseFontRole(c["font"].AsString(), &role);
    const std::string text = c["text"].AsString();
    PrepareGlyphs(role, text);
    if (std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      PrepareGlyphs(role, "0123456789");
    }
  }
  const JsonValue children = layout["children"];
  for (std::size_t i = 0; i < children.size(); ++i) PrepareGlyphsOf(children[i]);
}

void UiRenderer::PrepareGlyphsOf(std::initializer_list<std::string_view> layoutPaths) {
  for (std::string_view path : layoutPaths) {
    std::string error;
    const std::optional<std::string> text = Resources::LoadText(path, &error);
    if (!text) continue;
    if (const std::optional<JsonValue> json = JsonValue::Parse(*text)) PrepareGlyphsOf(*json);
  }
}

bool UiRenderer::WarmUp(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (warmed_) {
    if (!gl_) return false;
    // About a millisecond's worth a call on a slow CPU.
    constexpr std::size_t kGlyphsPerCall = 4;
    const std::size_t end = std::min(preparedGlyphs_.size(), glyphsBaked_ + kGlyphsPerCall);
    for (; glyphsBaked_ < end; ++glyphsBaked_) {
      fonts_.Glyph(preparedGlyphs_[glyphsBaked_].first, preparedGlyphs_[glyphsBaked_].second);
    }
    if (glyphsBaked_ < preparedGlyphs_.size()) return true;
    preparedGlyphs_ = {};
    return false;
  }
  // The set-up in three parts of a few ms each, one a call: the typefaces,
  // the icons drawn into their atlas, the GL objects.
  if (!fontsAdded_) {
    AddFonts();
    return true;
  }
  if (!sprites_) {
    sprites_ = std::make_unique<SpriteAtlas>();
    return true;
  }
  if (!tried_) return Init();
  warmed_ = true;
  if (!gl_) return false;
  // A quad of each kind of widget's pixels would still be one program and
  // one state: one glyph quad, a few pixels wide and wholly clear.
  const float x = static_cast<float>(width) * 0.5f;
  const float y = static_cast<float>(height) * 0.5f;
  std::vector<UiVertex> vertices(4);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].x = x + static_cast<float>(i & 1) * 4.0f;
    vertices[i].y = y + static_cast<float>(i >> 1) * 4.0f;
    vertices[i].mode = 1.0f;
  }
  Submit(vertices, {0, 1, 2, 2, 1, 3}, width, height);
  return glyphsBaked_ < preparedGlyphs_.size();
}

void UiRenderer::Submit(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                        int width, int height) {
  Gl& gl = *gl_;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl.glyphs);
  // New glyphs were baked while laying the texts out.
  if (fonts_.version() != gl.glyphVersion) {
    if (fonts_.rows() > gl.glyphRows) {
      gl.glyphRows = GlyphTextureRows(fonts_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, gl.glyphRows, 0, GL_RED, GL_UNSIGNED_BYTE,
                   nullptr);
    }
    UploadGlyphRows(fonts_);
    gl.glyphVersion = fonts_.version();
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gl.sprites);
  glActiveTexture(GL_TEXTURE0);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader answers premultiplied colour.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(gl.program);
  glUniform2f(gl.screen, static_cast<float>(width), static_cast<float>(height));
  // The glyphs' coordinates are the whole atlas's.
  glUniform1f(gl.glyphScale, static_cast<float>(FontAtlas::kHeight) / static_cast<float>(gl.glyphRows));
  glBindVertexArray(gl.vao);
  // Fresh stores each frame: the driver may still be reading last frame's.
  glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
