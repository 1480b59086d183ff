/*
 * Wraps an nlohmann tree in small read-only views. Parse builds the tree once and answers a view
 * of its root; each indexing step answers a further view that shares ownership of the whole tree,
 * so a child outlives the view it came from. A step that finds nothing still answers a view, with
 * a null node and the path extended, so lookups chain without checks. The typed reads test the
 * node's kind first, since nlohmann's get throws on a mismatch.
 */
#include "engine/base/Json.hpp"

#include <nlohmann/json.hpp>

#include "engine/base/Format.hpp"

namespace engine {

namespace {
// JSON pointer escaping of one reference token.
std::string EscapeToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (char c : token) {
    // One pass over the source, so the ~ of an inserted ~1 is not escaped again: "a/b~c" becomes
    // "a~1b~0c".
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}
}  // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<JsonValue> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  try {
    // Throws even in non-throwing mode for numbers beyond double range, so
    // one handler covers both kinds of fault and names the spot.
    auto root = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.begin(), text.end()));
    // Taken before root is moved from; the tree stays where it is on the heap, so the pointer
    // holds.
    const nlohmann::json* node = root.get();
    return JsonValue(std::move(root), node, "");
  } catch (const nlohmann::json::parse_error& e) {
    // parse_error derives from json::exception, so its handler must come first or the byte
    // position would be lost.
    return fail(fmt::format("not valid JSON (at byte {})", e.byte));
  } catch (const nlohmann::json::exception&) {
    return fail("not valid JSON (a number out of range)");
  }
}

JsonValue JsonValue::operator[](std::string_view key) const {
  std::string path = path_ + "/" + EscapeToken(key);
  if (node_ && node_->is_object()) {
    auto it = node_->find(key);
    if (it != node_->end()) return JsonValue(root_, &*it, std::move(path));
  }
  // The path survives a miss: ["a"]["b"] with no "a" reports "/a/b".
  return JsonValue(root_, nullptr, std::move(path));
}

JsonValue JsonValue::operator[](std::size_t index) const {
  std::string path = fmt::format("{}/{}", path_, index);
  if (node_ && node_->is_array() && index < node_->size()) {
    return JsonValue(root_, &(*node_)[index], std::move(path));
  }
  return JsonValue(root_, nullptr, std::move(path));
}

bool JsonValue::IsNull() const { return node_ == nullptr || node_->is_null(); }
bool JsonValue::IsObject() const { return node_ && node_->is_object(); }
bool JsonValue::IsArray() const { return node_ && node_->is_array(); }
bool JsonValue::IsString() const { return node_ && node_->is_string(); }
bool JsonValue::IsNumber() const { return node_ && node_->is_number(); }
bool JsonValue::IsBool() const { return node_ && node_->is_boolean(); }

std::size_t JsonValue::size() const {
  // nlohmann's own size() is 1 for a scalar, hence the test.
  if (node_ && (node_->is_array() || node_->is_object())) return node_->size();
  return 0;
}

std::vector<std::string> JsonValue::Keys() const {
  std::vector<std::string> keys;
  if (IsObject()) {
    for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
  }
  return keys;
}

std::string JsonValue::Text() const {
  if (!node_) return {};
  // dump() would add quotes and escapes to a string.
  if (node_->is_string()) return node_->get<std::string>();
  if (node_->is_boolean()) return node_->get<bool>() ? "true" : "false";
  if (node_->is_number()) return node_->dump();
  return {};
}

float JsonValue::AsFloat(float fallback) const { return IsNumber() ? node_->get<float>() : fallback; }

int JsonValue::AsInt(int fallback) const {
  if (!IsNumber()) return fallback;
  // The cast drops the fraction: 2.9 gives 2, -2.9 gives -2.
  if (node_->is_number_float()) return static_cast<int>(node_->get<double>());
  return node_->get<int>();
}

bool JsonValue::AsBool(bool fallback) const { return IsBool() ? node_->get<bool>() : fallback; }

std::string JsonValue::AsString(std::string fallback) const {
  return IsString() ? node_->get<std::string>() : std::move(fallback);
}

}  // namespace engine
