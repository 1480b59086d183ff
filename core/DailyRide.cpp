#include "core/DailyRide.hpp"

#include "engine/base/Fnv1a.hpp"

#include "core/RunSeed.hpp"
#include "persistence/SaveData.hpp"

#include "engine/base/Format.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Best = std::pair<engine::CivilDate, int>;

// FNV-1a over the date's text, then SplitMix64's finaliser: integer steps
// only, so native and wasm builds draw the same seed.
std::uint64_t SplitMix64(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// "YYYY-MM-DD=score" entries separated by commas; an entry that does not
// read (a hand-edited store) is skipped, not fatal.
std::vector<Best> ReadBests() {
  std::vector<Best> bests;
  const std::string list = SaveData::DailyBests();
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    const auto day = engine::CivilDate::Parse(entry.substr(0, eq));
    const std::string_view digits = entry.substr(eq + 1);
    int score = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), score);
    if (!day || ec != std::errc() || end != digits.data() + digits.size() || score < 0) continue;
    bests.emplace_back(*day, score);
  }
  return bests;
}

void WriteBests(const std::vector<Best>& bests) {
  std::string list;
  for (const auto& [day, score] : bests) {
    if (!list.empty()) list += ',';
    list += fmt::format("{}={}", day.ToString(), score);
  }
  SaveData::SetDailyBests(list);
}

}  // namespace

std::uint64_t DailyRide::SeedFor(const engine::CivilDate& day) {
  return SplitMix64(engine::Fnv1a64().Bytes(day.ToString()).value() ^ kSeedSalt);
}

void DailyRide::Arm(const engine::CivilDate& day) {
  s_armed = day;
  RunSeed::ForceNext(SeedFor(day));
}

void DailyRide::OnRunStart() {
  s_dayOfRun = s_armed;
  s_armed.reset();
  s_bestSetByRun = false;
}

int DailyRide::BestOn(const engine::CivilDate& day) {
  for (const auto& [kept, score] : ReadBests()) {
    if (kept == day) return score;
  }
  return 0;
}

bool DailyRide::Record(const engine::CivilDate& day, int score) {
  std::vector<Best> bests = ReadBests();
  bool raised = false;
  auto same = std::find_if(bests.begin(), bests.end(), [&](const Best& b) { return b.first == day; });
  if (same == bests.end()) {
    bests.emplace_back(day, score);
    raised = true;
  } else if (score > same->second) {
    same->second = score;
    raised = true;
  }
  // Newest first; the window ends at the newest day kept, so a clock set
  // back never throws away what was earned.
  std::sort(bests.begin(), bests.end(),
            [](const Best& a, const Best& b) { return a.first.DayNumber() > b.first.DayNumber(); });
  bests.erase(std::unique(bests.begin(), bests.end(),
                          [](const Best& a, const Best& b) { return a.first == b.first; }),
              bests.end());
  const std::int64_t newest = bests.front().first.DayNumber();
  std::erase_if(bests, [&](const Best& b) { return b.first.DayNumber() <= newest - kDaysKept; });
  WriteBests(bests);
  // A day already out of the window is not kept, so it beat nothing.
  raised = raised && day.DayNumber() > newest - kDaysKept;
  if (raised && s_dayOfRun == day) s_bestSetByRun = true;
  return raised;
}

void DailyRide::Reset() {
  s_armed.reset();
  s_dayOfRun.reset();
  s_bestSetByRun = false;
}
