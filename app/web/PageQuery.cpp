/*
 * Reads single values from the page's query, copying each out of a heap buffer that is then freed,
 * and applies the day the query may name.
 */
#include "PageQuery.hpp"

#include "core/DailyRide.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/UtcClock.hpp"
#include "persistence/SaveData.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
// The caller frees it.
EM_JS(char*, QueryValueText, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  const encoded = new TextEncoder().encode(value);
  const out = _malloc(encoded.length + 1);
  HEAPU8.set(encoded, out);
  HEAPU8[out + encoded.length] = 0;
  return out;
});
// clang-format on

}  // namespace

std::optional<std::string> PageQueryValue(const char* name) {
  char* value = QueryValueText(name);
  if (!value) return std::nullopt;
  std::string text(value);
  std::free(value);
  return text;
}

bool TakeDailyFromPage() {
  const std::optional<std::string> text = PageQueryValue("daily");
  // A query without a day is no error: the clock is left as it is.
  if (!text) return true;
  const std::optional<engine::CivilDate> day = engine::CivilDate::Parse(*text);
  if (!day) {
    engine::Log::Error("The day \"{}\" is no day written YYYY-MM-DD", *text);
    return false;
  }
  engine::UtcClock::FixToday(*day);
  // The day is fixed even for a player who has not done the tutorial; only the ride is held back.
  if (SaveData::CompletedTutorial()) DailyRide::Arm(*day);
  return true;
}
