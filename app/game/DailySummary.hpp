#pragma once
#include <nlohmann/json.hpp>

#include <string>

// The summary's `daily`: {"date", "seed", "best", "ridden", "replay",
// "cells"}: today's ride (the fixed day's, if any), its best as the store
// holds it, whether the game's last run was that ride, the file of the best's
// replay in `replaysFolder` (null when none is kept, or there is no folder),
// and `cells`, DailyRideCells::ToJson().
nlohmann::json DailySummary(const std::string& replaysFolder, const nlohmann::json& cells);
