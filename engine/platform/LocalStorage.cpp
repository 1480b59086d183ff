#include "engine/platform/LocalStorage.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// Texts cross between C++ and the page as UTF-8 bytes with their lengths,
// never as C strings: an item may hold a NUL, and it must come back whole.
// Each call answers a malloc'd buffer for C++ to free, `*size` bytes long:
// for Get the item prefixed "1" (found) or "0" (no such item); "!" and the
// browser's words when the storage refuses (turned off in private windows,
// over its quota); for Set nothing at all when the write landed.
// clang-format off
EM_JS(char*, PedalosaurLocalStorageGet, (const char* name, int nameSize, int* size), {
  const bytes = (p, n) => new TextDecoder().decode(HEAPU8.subarray(p, p + n));
  let answer;
  try {
    const text = window.localStorage.getItem(bytes(name, nameSize));
    answer = text === null ? "0" : "1" + text;
  } catch (e) {
    answer = "!" + e;
  }
  const encoded = new TextEncoder().encode(answer);
  const out = _malloc(encoded.length + 1);
  HEAPU8.set(encoded, out);
  HEAP32[size >> 2] = encoded.length;
  return out;
});

EM_JS(char*, PedalosaurLocalStorageSet, (const char* name, int nameSize, const char* text, int textSize, int* size), {
  const bytes = (p, n) => new TextDecoder().decode(HEAPU8.subarray(p, p + n));
  let answer = "";
  try {
    window.localStorage.setItem(bytes(name, nameSize), bytes(text, textSize));
  } catch (e) {
    answer = "!" + e;
  }
  const encoded = new TextEncoder().encode(answer);
  const out = _malloc(encoded.length + 1);
  HEAPU8.set(encoded, out);
  HEAP32[size >> 2] = encoded.length;
  return out;
});
// clang-format on

std::string Take(char* text, int size) {
  std::string out = text ? std::string(text, static_cast<std::size_t>(size)) : "!no answer from the page";
  std::free(text);
  return out;
}

int SizeOf(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

namespace engine {

bool LocalStorage::Get(const std::string& name, std::optional<std::string>* text, std::string* error) {
  int size = 0;
  const std::string answer = Take(PedalosaurLocalStorageGet(name.data(), SizeOf(name), &size), size);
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
  int size = 0;
  const std::string answer =
      Take(PedalosaurLocalStorageSet(name.data(), SizeOf(name), text.data(), SizeOf(text), &size), size);
  if (answer.empty()) return true;
  *error = answer.substr(1);
  return false;
}

}  // namespace engine
