/*
 * Turns JSON arrays and hex strings into vectors and colours, handing back the caller's fallback
 * when the shape is wrong.
 */
#include "engine/scene/JsonFields.hpp"

#include <cstdlib>
#include <string>

namespace engine {

Vector2 ReadVector2(const JsonValue& json, const Vector2& fallback) {
  // A short array is refused whole; in a long enough one, each component falls back separately.
  if (!json.IsArray() || json.size() < 2) return fallback;
  return {json[0].AsFloat(fallback.x), json[1].AsFloat(fallback.y)};
}

Vector3 ReadVector3(const JsonValue& json, const Vector3& fallback) {
  if (!json.IsArray() || json.size() < 3) return fallback;
  return {json[0].AsFloat(fallback.x), json[1].AsFloat(fallback.y), json[2].AsFloat(fallback.z)};
}

namespace {
bool HexByte(const std::string& s, std::size_t at, float* out) {
  if (at + 2 > s.size()) return false;
  char* end = nullptr;
  const std::string part = s.substr(at, 2);
  // Both characters must be consumed: "1g" stops after one and fails, while "80" gives 128 / 255,
  // about 0.502.
  const long v = std::strtol(part.c_str(), &end, 16);
  if (end != part.c_str() + 2) return false;
  *out = static_cast<float>(v) / 255.0f;
  return true;
}
}  // namespace

Vector4 ReadColor(const JsonValue& json, const Vector4& fallback) {
  if (json.IsString()) {
    const std::string s = json.AsString();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fallback;
    // Starting from all ones makes "#ff8000" opaque, since alpha is overwritten only by the
    // nine-character form.
    Vector4 c{1.0f};
    if (!HexByte(s, 1, &c.r) || !HexByte(s, 3, &c.g) || !HexByte(s, 5, &c.b)) return fallback;
    if (s.size() == 9 && !HexByte(s, 7, &c.a)) return fallback;
    return c;
  }
  if (json.IsArray() && json.size() >= 3) {
    return {json[0].AsFloat(fallback.r), json[1].AsFloat(fallback.g), json[2].AsFloat(fallback.b),
            json.size() >= 4 ? json[3].AsFloat(fallback.a) : 1.0f};
  }
  return fallback;
}

}  // namespace engine
