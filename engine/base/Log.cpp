/*
 * Counts each log line by level and passes it to the registered sinks in the order they were
 * added. The sink list and the counters are shared by the whole program, and the sinks filter or
 * store lines on their own.
 */
#include "engine/base/Log.hpp"

#include <algorithm>

namespace engine {

namespace {
// Built on first use, so a sink added during another file's static initialisation finds the list
// ready.
std::vector<LogSink*>& Sinks() {
  static std::vector<LogSink*> sinks;
  return sinks;
}
// Indexed by the numeric value of LogLevel, so a new level needs a wider array.
std::array<int, 4> g_counts{};
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  // Counted even when no sink is registered or a sink's minimum drops the line.
  ++g_counts[static_cast<std::size_t>(level)];
  for (LogSink* sink : Sinks()) sink->Write(level, message);
}

void Log::AddSink(LogSink* sink) { Sinks().push_back(sink); }

void Log::RemoveSink(LogSink* sink) {
  auto& sinks = Sinks();
  // Removes every entry for this sink; one that was never added changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

int Log::Count(LogLevel level) { return g_counts[static_cast<std::size_t>(level)]; }
void Log::ResetCounts() { g_counts = {}; }

void StreamLogSink::Write(LogLevel level, std::string_view message) {
  if (level < minimum_) return;
  fmt::print(stream_, "[{}] {}\n", LogLevelName(level), message);
  std::fflush(stream_);
}

int CapturingLogSink::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [level](const Line& l) { return l.level == level; }));
}

bool CapturingLogSink::Contains(std::string_view fragment) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  });
}

}  // namespace engine
