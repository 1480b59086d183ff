#pragma once
#include "engine/base/Json.hpp"
#include "engine/base/Math.hpp"
#include "track/LevelDataError.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads fields of one level-data file and throws LevelDataError, naming the
// file and the field's JSON path, at the first fault. Absent, null and ""
// values of optional fields give their defaults; a value of the wrong kind
// (an object where text belongs, text where an array belongs) is a fault.
class LevelDataReader {
 public:
  explicit LevelDataReader(std::string_view file) : file_(file) {}

  const std::string& file() const { return file_; }

  // The parsed text; its root must be an object.
  engine::JsonValue ParseRoot(std::string_view text) const;

  [[noreturn]] void Fail(const engine::JsonValue& at, const std::string& detail) const;

  // Scalars as text ("" when absent or null).
  std::string Text(const engine::JsonValue& value) const;
  // Element count of an array; 0 when absent or null unless required.
  std::size_t ArraySize(const engine::JsonValue& value, bool required = false) const;
  void RequireObject(const engine::JsonValue& value) const;

  // Required text; `what` names it in the message ("missing tile name").
  std::string RequiredText(const engine::JsonValue& value, std::string_view what) const;

  // An enumeration name read with `parse`.
  template <typename E, typename Parser>
  E RequiredName(const engine::JsonValue& value, Parser parse, std::string_view what) const {
    const std::string text = RequiredText(value, what);
    if (const std::optional<E> parsed = parse(text)) return *parsed;
    Fail(value, Unknown(what, text));
  }
  template <typename E, typename Parser>
  E OptionalName(const engine::JsonValue& value, Parser parse, E fallback,
                 std::string_view what) const {
    const std::string text = Text(value);
    if (text.empty()) return fallback;
    if (const std::optional<E> parsed = parse(text)) return *parsed;
    Fail(value, Unknown(what, text));
  }

  float RequiredFloat(const engine::JsonValue& value) const;
  float OptionalFloat(const engine::JsonValue& value, float fallback) const;
  int OptionalInt(const engine::JsonValue& value, int fallback) const;
  bool OptionalBool(const engine::JsonValue& value, bool fallback) const;
  engine::Vector3 OptionalVector(const engine::JsonValue& value,
                                 const engine::Vector3& fallback) const;
  // An array of vector texts; each entry must be a well-formed vector.
  std::vector<engine::Vector3> VectorArray(const engine::JsonValue& value) const;

  // The text in quotes for a message, cut short and with control characters
  // escaped so that the message stays one readable line.
  static std::string Quote(std::string_view text);

 private:
  static std::string Unknown(std::string_view what, std::string_view text);
  engine::Vector3 Vector(const engine::JsonValue& value, const std::string& text) const;

  std::string file_;
};
