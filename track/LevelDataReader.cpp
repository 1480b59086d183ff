/*
 * Turns the text of one level-data file into typed values, stopping at the first bad one.
 * ParseRoot stores the parsed document and hands out its root node; callers walk down from there
 * with the subscript operators and pass the nodes to the typed readers. Those readers reduce a
 * scalar to text through Text, convert it with the LevelDataParse functions, and report a failure
 * through Fail, which spells out the node's path. Nodes hold bare pointers into the stored
 * document, so ParseRoot has to come first and the reader has to outlive them.
 */
#include "track/LevelDataReader.hpp"

#include "engine/scene/Resources.hpp"
#include "track/LevelDataParse.hpp"

#include <nlohmann/json.hpp>

#include "engine/base/Format.hpp"

#include <exception>

namespace {
// Counted in bytes of the source text before escaping: 60 bytes are shown whole, 61 become the
// first 60 and "...".
constexpr std::size_t kQuotedMax = 60;

const char* KindName(const nlohmann::json* json) {
  if (!json || json->is_null()) return "nothing";
  if (json->is_object()) return "an object";
  if (json->is_array()) return "an array";
  if (json->is_string()) return "text";
  if (json->is_number()) return "a number";
  return "a boolean";
}
}  // namespace

LevelDataReader::Node LevelDataReader::Node::operator[](std::string_view key) const& {
  // A missing key, or a parent that is not an object, gives a node without a value rather than an
  // error. It still knows its parent and key, so lookups can be chained and a later Fail can name
  // the absent field.
  const nlohmann::json* child = nullptr;
  if (json_ && json_->is_object()) {
    const auto it = json_->find(key);
    if (it != json_->end()) child = &*it;
  }
  return Node(child, this, key, 0);
}

LevelDataReader::Node LevelDataReader::Node::operator[](std::size_t index) const& {
  const nlohmann::json* child =
      json_ && json_->is_array() && index < json_->size() ? &(*json_)[index] : nullptr;
  return Node(child, this, {}, index);
}

bool LevelDataReader::Node::IsNull() const { return !json_ || json_->is_null(); }

std::size_t LevelDataReader::Node::size() const { return json_ && json_->is_array() ? json_->size() : 0; }

std::string LevelDataReader::Node::Path() const {
  // Recurses up to the root, which has no parent and yields "". Element 2 under the root's key "a"
  // becomes "/a/2"; an empty key marks an array element.
  if (!parent_) return {};
  // Keys are the loaders' literals, so no JSON pointer escaping is needed.
  return parent_->Path() + "/" + (key_.empty() ? std::to_string(index_) : std::string(key_));
}

std::string LevelDataReader::LoadResource(std::string_view filename) {
  // The quiet overload: the LevelDataError is the one line logged for it.
  std::string error;
  std::optional<std::string> text =
      engine::Resources::LoadText("JSON/LevelData/" + std::string(filename), &error);
  if (!text) throw LevelDataError(std::string(filename), "", error);
  return std::move(*text);
}

const LevelDataReader::Node& LevelDataReader::ParseRoot(std::string_view text) {
  std::string error;
  std::optional<engine::JsonValue> parsed;
  try {
    parsed = engine::JsonValue::Parse(text, &error);
  } catch (const std::exception& e) {
    // The parser's diagnostics pass may throw kinds other than parse errors
    // (a number beyond double range); that is still text that is not JSON.
    throw LevelDataError(file_, "", std::string("not valid JSON (") + e.what() + ")");
  }
  if (!parsed) throw LevelDataError(file_, "", error.empty() ? "not valid JSON" : error);
  if (!parsed->IsObject()) throw LevelDataError(file_, "", "expected a JSON object at the top");
  // The document must be in its final place before the root node is made, because the node keeps a
  // pointer into it. A second call replaces both, so nodes from the first must not be used after
  // it.
  document_ = std::move(*parsed);
  root_.emplace(Node(document_.Raw(), nullptr, {}, 0));
  return *root_;
}

void LevelDataReader::Fail(const Node& at, const std::string& detail) const {
  throw LevelDataError(file_, at.Path(), detail);
}

std::string LevelDataReader::Text(const Node& value) const {
  const nlohmann::json* json = value.json_;
  if (!json || json->is_null()) return {};
  if (json->is_string()) return json->get_ref<const std::string&>();
  if (json->is_boolean()) return json->get<bool>() ? "true" : "false";
  // The text follows the JSON number type: 6 gives "6", but 6.0 gives "6.0", which OptionalInt
  // refuses.
  if (json->is_number()) return json->dump();
  Fail(value, fmt::format("expected text, found {}", KindName(json)));
}

std::size_t LevelDataReader::ArraySize(const Node& value, bool required) const {
  if (value.json_ && value.json_->is_array()) return value.json_->size();
  if (value.IsNull() && !required) return 0;
  Fail(value, value.IsNull() ? std::string("missing array")
                             : fmt::format("expected an array, found {}", KindName(value.json_)));
}

void LevelDataReader::RequireObject(const Node& value) const {
  if (!value.json_ || !value.json_->is_object()) {
    Fail(value, fmt::format("expected an object, found {}", KindName(value.json_)));
  }
}

std::string LevelDataReader::RequiredText(const Node& value, std::string_view what) const {
  std::string text = Text(value);
  // Text gives "" for absent, null and "" alike, so all three are reported as missing.
  if (text.empty()) Fail(value, fmt::format("missing {}", what));
  return text;
}

float LevelDataReader::RequiredFloat(const Node& value) const {
  const std::string text = RequiredText(value, "number");
  if (const std::optional<float> parsed = ParseFloat(text)) return *parsed;
  Fail(value, "malformed number " + Quote(text));
}

float LevelDataReader::OptionalFloat(const Node& value, float fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  if (const std::optional<float> parsed = ParseFloat(text)) return *parsed;
  Fail(value, "malformed number " + Quote(text));
}

int LevelDataReader::OptionalInt(const Node& value, int fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  if (const std::optional<int> parsed = ParseInt(text)) return *parsed;
  Fail(value, "malformed integer " + Quote(text));
}

bool LevelDataReader::OptionalBool(const Node& value, bool fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  if (const std::optional<bool> parsed = ParseBool(text)) return *parsed;
  Fail(value, "malformed boolean " + Quote(text));
}

engine::Vector3 LevelDataReader::OptionalVector(const Node& value, const engine::Vector3& fallback) const {
  const std::string text = Text(value);
  if (text.empty()) return fallback;
  return Vector(value, text);
}

std::vector<engine::Vector3> LevelDataReader::VectorArray(const Node& value) const {
  std::vector<engine::Vector3> out;
  const std::size_t n = ArraySize(value);
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Node entry = value[i];
    // Unlike OptionalVector there is no fallback: a null or "" entry gives empty text, which has
    // fewer than three parts and fails with that entry's own path.
    out.push_back(Vector(entry, Text(entry)));
  }
  return out;
}

engine::Vector3 LevelDataReader::Vector(const Node& value, const std::string& text) const {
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
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters;
    // the cast lets UTF-8 text through unescaped. A newline comes out as \x0a.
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
