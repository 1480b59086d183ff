#include "engine/platform/LocalStorage.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// Each answers a malloc'd text for C++ to free: for Get the item prefixed
// "1" (found) or "0" (no such item); "!" and the browser's words when the
// storage refuses (turned off in private windows, over its quota).
// clang-format off
EM_JS(char*, PedalosaurLocalStorageGet, (const char* name), {
  let answer;
  try {
    const text = window.localStorage.getItem(UTF8ToString(name));
    answer = text === null ? "0" : "1" + text;
  } catch (e) {
    answer = "!" + e;
  }
  const size = lengthBytesUTF8(answer) + 1;
  const out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});

EM_JS(char*, PedalosaurLocalStorageSet, (const char* name, const char* text), {
  let answer = "";
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
  } catch (e) {
    answer = "!" + e;
  }
  const size = lengthBytesUTF8(answer) + 1;
  const out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});
// clang-format on

std::string Take(char* text) {
  std::string out = text ? text : "!no answer from the page";
  std::free(text);
  return out;
}

}  // namespace

namespace engine {

bool LocalStorage::Get(const std::string& name, std::optional<std::string>* text, std::string* error) {
  const std::string answer = Take(PedalosaurLocalStorageGet(name.c_str()));
  if (answer.empty() || answer[0] == '!') {
    *error = answer.empty() ? "no answer from the page" : answer.substr(1);
    return false;
  }
  if (answer[0] == '0') {
    text->reset();
  } else {
    *text = answer.substr(1);
  }
  return true;
}

bool LocalStorage::Set(const std::string& name, const std::string& text, std::string* error) {
  const std::string answer = Take(PedalosaurLocalStorageSet(name.c_str(), text.c_str()));
  if (answer.empty()) return true;
  *error = answer.substr(1);
  return false;
}

}  // namespace engine
