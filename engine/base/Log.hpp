#pragma once
#include "engine/base/Format.hpp"

#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The game's log. Fixed log lines are behaviour, so tests capture them through
// a sink. Sinks are not owned; whoever adds one removes it.
class Log {
 public:
  static void Write(LogLevel level, std::string_view message);

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Format(LogLevel::Debug, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Format(LogLevel::Info, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Format(LogLevel::Warning, f, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Format(LogLevel::Error, f, std::forward<Args>(args)...);
  }

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // Lines written since start (or the last ResetCounts), by level.
  static int Count(LogLevel level);
  static void ResetCounts();

 private:
  // Lines are formatted on the stack: a line written during play (a debug
  // note on a swipe, say) allocates nothing unless it is very long.
  template <typename... Args>
  static void Format(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
    fmt::basic_memory_buffer<char, 256> line;
    fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
    Write(level, std::string_view(line.data(), line.size()));
  }
};

// Writes lines at or above a level to a C stream (stderr, a log file).
class StreamLogSink final : public LogSink {
 public:
  StreamLogSink(std::FILE* stream, LogLevel minimum) : stream_(stream), minimum_(minimum) {}
  void Write(LogLevel level, std::string_view message) override;

 private:
  std::FILE* stream_;
  LogLevel minimum_;
};

// Keeps every line while it lives; for tests.
class CapturingLogSink final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  CapturingLogSink() { Log::AddSink(this); }
  ~CapturingLogSink() override { Log::RemoveSink(this); }
  CapturingLogSink(const CapturingLogSink&) = delete;
  CapturingLogSink& operator=(const CapturingLogSink&) = delete;

  void Write(LogLevel level, std::string_view message) override {
    lines.push_back({level, std::string(message)});
  }

  int Count(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;

  std::vector<Line> lines;
};

}  // namespace engine
