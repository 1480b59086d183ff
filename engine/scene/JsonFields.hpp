#pragma once
// Lenient readers for template fields: a missing or malformed field gives the fallback.
#include "engine/base/Json.hpp"
#include "engine/base/Math.hpp"

namespace engine {

// [x, y]
Vector2 ReadVector2(const JsonValue& json, const Vector2& fallback);
// [x, y, z]
Vector3 ReadVector3(const JsonValue& json, const Vector3& fallback);
// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with components in 0..1.
Vector4 ReadColor(const JsonValue& json, const Vector4& fallback);

}  // namespace engine
