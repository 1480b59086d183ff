#pragma once
#include <optional>

struct Options;

// `pedalosaur replay FILE` on a daily ride's replay: the day comes from
// --daily, else from the kept file's name (`daily-YYYY-MM-DD.pdr`). Its seed
// must be that day's, or the replay proves nothing of that day: one line and
// the replay's refusal status. Says which day it is for otherwise; answers
// nothing for a replay that names no day, or one that does not read (the
// replay command refuses that itself).
std::optional<int> CheckDailyReplay(const Options& options);
