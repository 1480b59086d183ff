#include "track/LevelDataReader.hpp"

#include "track/LevelDataParse.hpp"

#include <fmt/format.h>

namespace {
constexpr std::size_t kQuotedMax = 60;

const char* KindName(const engine::JsonValue& value) {
  if (value.IsObject()) return "an object";
  if (value.IsArray()) return "an array";
  if (value.IsString()) return "text";
  if (value.IsNumber()) return "a number";
  if (value.IsBool()) return "a boolean";
  return "nothing";
}
}  // namespace

engine::JsonValue LevelDataReader::ParseRoot(std::string_view text) const {
  std::string error;
  std::optional<engine::JsonValue> root = engine::JsonValue::Parse(text, &error);
  if (!root) throw LevelDataError(file_, "", error.empty() ? "not valid JSON" : error);
  if (!root->IsObject()) throw LevelDataError(file_, "", "expected a JSON object at the top");
  return *root;
}

void LevelDataReader::Fail(const engine::JsonValue& at, const std::string& detail) const {
  throw LevelDataError(file_, at.Path(), detail);
}

std::string LevelDataReader::Text(const engine::JsonValue& value) const {
  if (value.IsObject() || value.IsArray()) {
    Fail(value, fmt::format("expected text, found {}", KindName(value)));
  }
  return value.Text();
}

std::size_t LevelDataReader::ArraySize(const engine::JsonValue& value, bool required) const {
  if (value.IsArray()) return value.size();
  if (value.IsNull() && !required) return 0;
  Fail(value, value.IsNull() ? std::string("missing array")
                             : fmt::format("expected an array, found {}", KindName(value)));
}

void LevelDataReader::RequireObject(const engine::JsonValue& value) const {
  if (!value.IsObject()) Fail(value, fmt::format("expected an object, found {}", KindName(value)));
}

std::string LevelDataReader::RequiredText(const engine::JsonValue& value,
                                          std::string_view what) const {
  std::string text = Text(value);
  if (text.empty()) Fail(value, fmt::format("missing {}", what));
  return text;
}

float LevelDataReader::RequiredFloat(const engine::JsonValue& value) const {
  const std::string text = RequiredText(value, "number");
  if (const std::optional<float> parsed = ParseFloat(text)) return *parsed;
  Fail(value, "malformed number " + Quote(text));
}

float LevelDataReader::OptionalFloat(const engine::JsonValue& value, float fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  if (const std::optional<float> parsed = ParseFloat(text)) return *parsed;
  Fail(value, "malformed number " + Quote(text));
}

int LevelDataReader::OptionalInt(const engine::JsonValue& value, int fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  if (const std::optional<int> parsed = ParseInt(text)) return *parsed;
  Fail(value, "malformed integer " + Quote(text));
}

bool LevelDataReader::OptionalBool(const engine::JsonValue& value, bool fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  if (const std::optional<bool> parsed = ParseBool(text)) return *parsed;
  Fail(value, "malformed boolean " + Quote(text));
}

engine::Vector3 LevelDataReader::OptionalVector(const engine::JsonValue& value,
                                                const engine::Vector3& fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  return Vector(value, text);
}

std::vector<engine::Vector3> LevelDataReader::VectorArray(const engine::JsonValue& value) const {
  std::vector<engine::Vector3> out;
  const std::size_t n = ArraySize(value);
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const engine::JsonValue entry = value[i];
    out.push_back(Vector(entry, Text(entry)));
  }
  return out;
}

engine::Vector3 LevelDataReader::Vector(const engine::JsonValue& value,
                                        const std::string& text) const {
  if (const std::optional<engine::Vector3> parsed = ParseVector3(text)) return *parsed;
  Fail(value, "malformed vector " + Quote(text));
}

std::string LevelDataReader::Quote(std::string_view text) {
  std::string out = "\"";
  std::size_t shown = 0;
  for (char c : text) {
    if (shown++ == kQuotedMax) {
      out += "...";
      break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(u));
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string LevelDataReader::Unknown(std::string_view what, std::string_view text) {
  return fmt::format("unknown {} {}", what, Quote(text));
}
