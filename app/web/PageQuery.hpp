#pragma once
// What the page's address asks for: `pedalosaur.html?name=value&...`.
#include "engine/base/CivilDate.hpp"

#include <optional>
#include <string>

// One value of the page's query; none when the address does not name it.
std::optional<std::string> PageQueryValue(const char* name);

// `daily=YYYY-MM-DD`, as `--daily`: today is that day for the whole page, and
// the first run is its ride once the tutorial is done (the store must be
// attached). A text that is no day is logged, and false returned.
bool TakeDailyFromPage();
