/*
 * Add turns a sample's logarithm into a bin number, and Quantile walks the counts up to a rank and
 * turns the bin back into a value. The number of bins is fixed at construction.
 */
#include "LogHistogram.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

LogHistogram::LogHistogram(double lowest, double highest, double ratio)
    : lowest_(lowest), logRatio_(std::log(ratio)) {
  // Bin 0 holds everything up to `lowest`; bin i > 0 holds [lowest r^(i-1), lowest r^i).
  const auto inner = static_cast<std::size_t>(std::ceil(std::log(highest / lowest) / logRatio_));
  // Two extra bins for the open ends: lowest 1, highest 10, ratio 2 gives ceil(3.32) = 4 inner
  // bins, 6 in all.
  bins_.assign(inner + 2, 0);
}

void LogHistogram::Add(double value) {
  if (std::isnan(value)) return;
  std::size_t bin = 0;
  if (value > lowest_) {
    const double at = std::floor(std::log(value / lowest_) / logRatio_) + 1.0;
    // Capped before the cast, as an infinite value has no integer form.
    bin = std::min(bins_.size() - 1, static_cast<std::size_t>(std::min(at, 1e18)));
  }
  ++bins_[bin];
  if (count_ == 0) {
    min_ = max_ = value;
  } else {
    min_ = std::min(min_, value);
    max_ = std::max(max_, value);
  }
  ++count_;
}

double LogHistogram::min() const { return min_; }
double LogHistogram::max() const { return max_; }

double LogHistogram::Quantile(double q) const {
  if (count_ == 0) return 0.0;
  const double wanted = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_));
  // At least 1, or q = 0 would stop at bin 0 even when it is empty.
  const std::uint64_t rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(wanted));
  std::uint64_t seen = 0;
  std::size_t bin = 0;
  for (; bin < bins_.size(); ++bin) {
    seen += bins_[bin];
    if (seen >= rank) break;
  }
  // The first and last bins are open-ended: their edge is the best guess.
  double value = lowest_;
  // The middle on the log scale: with lowest 1 and ratio 2, bin 3 (4 to 8) gives 2^2.5, about
  // 5.66.
  if (bin > 0) value = lowest_ * std::exp((static_cast<double>(bin) - 0.5) * logRatio_);
  if (bin + 1 >= bins_.size()) value = max_;
  return std::clamp(value, min_, max_);
}

}  // namespace engine
