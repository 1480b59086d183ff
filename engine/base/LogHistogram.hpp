#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Many positive samples kept in constant memory: bins whose edges grow by a
// fixed ratio, so that a quantile read back is off by at most half a bin's
// width relative to the value, however many samples went in.
class LogHistogram {
 public:
  // Samples at or below `lowest` share the first bin, those at or above
  // `highest` the last; `ratio` (above 1) is a bin's upper edge over its lower.
  LogHistogram(double lowest, double highest, double ratio);

  void Add(double value);  // NaN is ignored

  std::uint64_t count() const { return count_; }
  double min() const;  // 0 when empty
  double max() const;  // 0 when empty
  // The sample of nearest rank ceil(q * count) (q in 0..1), as the middle of
  // its bin kept within the smallest and largest sample; 0 when empty.
  double Quantile(double q) const;

 private:
  double lowest_;
  double logRatio_;
  std::vector<std::uint64_t> bins_;
  std::uint64_t count_ = 0;
  double min_ = 0.0;
  double max_ = 0.0;
};

}  // namespace engine
