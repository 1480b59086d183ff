/*
 * Keeps encoded runs as numbered files in one folder, with a separate copy of the highest-scoring
 * one. Keep numbers and writes a run, updates the best copy if the score is higher, then deletes
 * old runs to meet the limits. Runs lists the folder anew each time, so the files themselves are
 * the only record of what is kept, and numbering carries on from them after a restart.
 */
#include "game/ReplayShelf.hpp"

#include "engine/base/Format.hpp"
#include "engine/base/Log.hpp"
#include "game/ReplayFile.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunPrefix = "run-";
constexpr const char* kSuffix = ".pdr";

bool WriteWhole(const fs::path& path, const std::string& bytes) {
  // Beside it first, then renamed over: a failed write leaves the old file.
  const fs::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    // Buffered bytes may fail only when flushed, so the flush is part of the test.
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      std::error_code ec;
      fs::remove(partial, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(partial, path, ec);
  if (ec) fs::remove(partial, ec);
  return !ec;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A best file that is missing, cannot be decoded or has no score counts as -1, so a run scoring 0
// replaces it.
float ScoreOf(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return -1.0f;
  const std::optional<ReplayFile> f = ReplayFile::Decode(ReadWhole(path), nullptr);
  if (!f) return -1.0f;
  const nlohmann::json result = nlohmann::json::parse(f->result, nullptr, false);
  return result.is_object() ? result.value("score", -1.0f) : -1.0f;
}

// For "run-000042.pdr", stol reads "000042" and stops at the dot, giving 42. No digits, or a
// number too large for a long, throws and gives -1.
long SequenceOf(const std::string& name) {
  const std::size_t prefix = std::char_traits<char>::length(kRunPrefix);
  try {
    return std::stol(name.substr(prefix));
  } catch (...) {
    return -1;
  }
}

}  // namespace

ReplayShelf::ReplayShelf(std::string folder, std::size_t keepLast, std::size_t capBytes)
    : folder_(std::move(folder)), keepLast_(keepLast), capBytes_(capBytes) {}

std::vector<std::string> ReplayShelf::Runs() const {
  std::vector<std::string> runs;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kRunPrefix, 0) == 0 && name.size() > 4 && name.ends_with(kSuffix) &&
        SequenceOf(name) >= 0) {
      runs.push_back(name);
    }
  }
  // Sorted by number, since as text "run-1000000.pdr" would come before "run-999999.pdr".
  std::sort(runs.begin(), runs.end(),
            [](const std::string& a, const std::string& b) { return SequenceOf(a) < SequenceOf(b); });
  return runs;
}

bool ReplayShelf::Keep(const std::string& bytes, float score) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::vector<std::string> before = Runs();
  const long next = before.empty() ? 1 : SequenceOf(before.back()) + 1;
  const std::string name = fmt::format("{}{:06}{}", kRunPrefix, next, kSuffix);
  const fs::path dir(folder_);
  // A run bigger than the whole cap is refused before its file is written, and cannot become the
  // best.
  if (bytes.size() > capBytes_ || !WriteWhole(dir / name, bytes)) {
    engine::Log::Warning("Replay: the run could not be kept in {} ({} bytes)", folder_, bytes.size());
    return false;
  }
  if (score > ScoreOf(dir / kBestName) && !WriteWhole(dir / kBestName, bytes)) {
    engine::Log::Warning("Replay: the best run could not be kept in {}", folder_);
  }

  // The oldest go first, past the count or the cap; the best and the run
  // just kept stay.
  std::vector<std::string> runs = Runs();
  auto total = [&] {
    std::uintmax_t sum = 0;
    for (const std::string& run : runs) sum += fs::file_size(dir / run, ec);
    const std::uintmax_t best = fs::file_size(dir / kBestName, ec);
    return sum + (ec ? 0 : best);
  };
  // With a cap of 1000, three runs of 400 and a best of 300 make 1500; two removals bring that to
  // 700. One run stays even when keepLast_ is 0.
  while (runs.size() > 1 && (runs.size() > keepLast_ || total() > capBytes_)) {
    fs::remove(dir / runs.front(), ec);
    runs.erase(runs.begin());
  }
  return true;
}

std::string ReplayShelf::ExportLast(const std::string& intoFolder) const {
  std::vector<std::string> runs = Runs();
  if (runs.empty()) return {};
  const fs::path from = fs::path(folder_) / runs.back();
  // The "exported-" prefix keeps the copy out of Runs, even inside the shelf's own folder.
  const fs::path to = fs::path(intoFolder) / fmt::format("exported-{}", runs.back());
  if (!WriteWhole(to, ReadWhole(from))) {
    engine::Log::Warning("Replay: the last run could not be exported to {}", to.string());
    return {};
  }
  return to.string();
}
