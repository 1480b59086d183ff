#pragma once
// Read-only view of a parsed JSON tree. A missing key or index reads as an
// empty value (text "", no children) instead of failing, which is what the
// level data and template loaders expect; each value knows its JSON pointer
// path so that loaders can say where a fault is.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonValue {
 public:
  JsonValue() = default;

  // Parses text; on failure answers nothing and describes the fault in `error`.
  static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

  JsonValue operator[](std::string_view key) const;
  JsonValue operator[](std::size_t index) const;

  bool IsMissing() const { return node_ == nullptr; }
  bool IsNull() const;  // missing or JSON null
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;

  // Children of an array or object; 0 for scalars and missing values.
  std::size_t size() const;
  std::vector<std::string> Keys() const;  // object keys in file order

  // Scalars as text: strings as they are, numbers in their shortest form,
  // booleans "true"/"false"; "" for missing, null, arrays and objects.
  std::string Text() const;

  // Lenient typed reads for templates: the fallback when missing or of the wrong kind.
  float AsFloat(float fallback = 0.0f) const;
  int AsInt(int fallback = 0) const;
  bool AsBool(bool fallback = false) const;
  std::string AsString(std::string fallback = {}) const;

  // JSON pointer of this value ("" for the root, "/Tiles/12/type" below).
  const std::string& Path() const { return path_; }

  const nlohmann::json* Raw() const { return node_; }

 private:
  JsonValue(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string path)
      : root_(std::move(root)), node_(node), path_(std::move(path)) {}

  std::shared_ptr<const nlohmann::json> root_;
  const nlohmann::json* node_ = nullptr;
  std::string path_;
};

}  // namespace engine
