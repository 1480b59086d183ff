#pragma once
#include "engine/base/Json.hpp"
#include "engine/base/Math.hpp"
#include "track/LevelDataError.hpp"

#include <nlohmann/json_fwd.hpp>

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
  // A value of the file and where it sits. Loading walks thousands of them,
  // so the JSON path is spelled out only for a message: a node points at
  // its parent, which must outlive it (children of temporaries are refused).
  class Node {
   public:
    Node operator[](std::string_view key) const&;
    Node operator[](std::size_t index) const&;
    Node operator[](std::string_view key) const&& = delete;
    Node operator[](std::size_t index) const&& = delete;

    bool IsNull() const;       // absent or JSON null
    std::size_t size() const;  // elements of an array, else 0
    std::string Path() const;

   private:
    friend class LevelDataReader;
    Node(const nlohmann::json* json, const Node* parent, std::string_view key, std::size_t index)
        : json_(json), parent_(parent), key_(key), index_(index) {}

    const nlohmann::json* json_;
    const Node* parent_;
    std::string_view key_;  // the keys are the loaders' own literals
    std::size_t index_;
  };

  explicit LevelDataReader(std::string_view file) : file_(file) {}
  LevelDataReader(const LevelDataReader&) = delete;
  LevelDataReader& operator=(const LevelDataReader&) = delete;

  const std::string& file() const { return file_; }

  // The text of "JSON/LevelData/<filename>". A missing file is a
  // LevelDataError like any other fault, and the only line logged for it.
  static std::string LoadResource(std::string_view filename);

  // Parses the text, which the reader then holds; its root must be an object.
  const Node& ParseRoot(std::string_view text);

  [[noreturn]] void Fail(const Node& at, const std::string& detail) const;

  // Scalars as text ("" when absent or null), numbers in their shortest form.
  std::string Text(const Node& value) const;
  // Element count of an array; 0 when absent or null unless required.
  std::size_t ArraySize(const Node& value, bool required = false) const;
  void RequireObject(const Node& value) const;

  // Required text; `what` names it in the message ("missing tile name").
  std::string RequiredText(const Node& value, std::string_view what) const;

  // An enumeration name read with `parse`.
  template <typename E, typename Parser>
  E RequiredName(const Node& value, Parser parse, std::string_view what) const {
    const std::string text = RequiredText(value, what);
    if (const std::optional<E> parsed = parse(text)) return *parsed;
    Fail(value, Unknown(what, text));
  }
  template <typename E, typename Parser>
  E OptionalName(const Node& value, Parser parse, E fallback, std::string_view what) const {
    const std::string text = Text(value);
    if (text.empty()) return fallback;
    if (const std::optional<E> parsed = parse(text)) return *parsed;
    Fail(value, Unknown(what, text));
  }

  float RequiredFloat(const Node& value) const;
  float OptionalFloat(const Node& value, float fallback) const;
  int OptionalInt(const Node& value, int fallback) const;
  bool OptionalBool(const Node& value, bool fallback) const;
  engine::Vector3 OptionalVector(const Node& value, const engine::Vector3& fallback) const;
  // An array of vector texts; each entry must be a well-formed vector.
  std::vector<engine::Vector3> VectorArray(const Node& value) const;

  // The text in quotes for a message, cut short and with control characters
  // escaped so that the message stays one readable line.
  static std::string Quote(std::string_view text);

 private:
  static std::string Unknown(std::string_view what, std::string_view text);
  engine::Vector3 Vector(const Node& value, const std::string& text) const;

  std::string file_;
  engine::JsonValue document_;
  std::optional<Node> root_;
};
