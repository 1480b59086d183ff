#include "Summary.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

nlohmann::json FrameTimes::ToJson() const {
  if (micros_.empty()) return {{"median", 0.0}, {"p99", 0.0}, {"max", 0.0}};
  std::vector<double> sorted = micros_;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) {
    const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, i == 0 ? 0 : i - 1)];
  };
  auto round2 = [](double v) { return std::round(v * 100.0) / 100.0; };
  return {{"median", round2(at(0.5))}, {"p99", round2(at(0.99))}, {"max", round2(sorted.back())}};
}

bool WriteSummary(const nlohmann::json& summary, const std::string& path) {
  const std::string text = summary.dump(2) + "\n";
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    engine::Log::Error("Could not write the summary to {}", path);
    return false;
  }
  return true;
}
