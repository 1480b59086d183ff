/*
 * Compares a histogram's quantiles with those of the samples it was fed, and checks its answers
 * when it is empty, nearly empty or fed values outside its bins. The first test draws large sample
 * sets from several shapes of distribution, keeps the raw values and sorts them to get the exact
 * answer. The second goes through a single histogram step by step, so its order of additions
 * matters.
 */
#include "engine/base/LogHistogram.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::LogHistogram;

// The nearest-rank quantile of the samples themselves.
double Exact(std::vector<double> samples, double q) {
  std::sort(samples.begin(), samples.end());
  // Ranks count from 1: the 0.99 quantile of 200000 samples has rank 198000, which is index
  // 197999. A q of 0 gives rank 0, raised to 1 below. The samples must not be empty.
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
  return samples[std::max<std::size_t>(rank, 1) - 1];
}

struct Distribution {
  std::string name;
  std::function<double(std::mt19937_64&)> draw;
};

// Frame times in microseconds: a long right tail, two clusters with the p99
// inside the slow one, three decades flat, and steps of the clock's tick.
const std::vector<Distribution>& Distributions() {
  static const std::vector<Distribution> all = {
      {"lognormal", [](std::mt19937_64& g) { return std::lognormal_distribution<double>(7.0, 0.6)(g); }},
      {"two clusters",
       [](std::mt19937_64& g) {
         const bool slow = std::bernoulli_distribution(0.03)(g);
         return slow ? std::normal_distribution<double>(33000.0, 2000.0)(g)
                     : std::normal_distribution<double>(1000.0, 40.0)(g);
       }},
      {"three decades",
       [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(5.0, 5000.0)(g); }},
      {"whole ticks",
       [](std::mt19937_64& g) { return static_cast<double>(std::geometric_distribution<int>(0.02)(g) + 1); }},
  };
  return all;
}

TEST(LogHistogram, MedianAndP99StayWithinTwoPercentOfTheExactValue) {
  for (const Distribution& d : Distributions()) {
    SCOPED_TRACE(d.name);
    // A fixed seed repeats the same draws on each run with the same library.
    std::mt19937_64 random(11);
    std::vector<double> samples(200000);
    LogHistogram histogram(0.1, 1e8, 1.01);
    for (double& s : samples) {
      s = d.draw(random);
      histogram.Add(s);
    }
    ASSERT_EQ(histogram.count(), samples.size());
    for (const double q : {0.5, 0.99}) {
      const double exact = Exact(samples, q);
      EXPECT_NEAR(histogram.Quantile(q), exact, 0.02 * exact) << "q " << q;
    }
    // The extremes must match exactly, with no allowance for the width of a bin.
    EXPECT_EQ(histogram.max(), *std::max_element(samples.begin(), samples.end()));
    EXPECT_EQ(histogram.min(), *std::min_element(samples.begin(), samples.end()));
  }
}

TEST(LogHistogram, FewSamplesAndSamplesOutsideTheBinsReadBackWithinTheirRange) {
  LogHistogram histogram(1.0, 1000.0, 1.01);
  EXPECT_EQ(histogram.count(), 0u);
  EXPECT_EQ(histogram.Quantile(0.5), 0.0);
  EXPECT_EQ(histogram.max(), 0.0);

  // NaN is dropped and does not even count as a sample.
  histogram.Add(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(histogram.count(), 0u);

  // One sample is every quantile of itself.
  histogram.Add(250.0);
  // A bin alone would give only an approximate value; the answer is exact because the smallest and
  // largest samples seen are both 250.
  EXPECT_EQ(histogram.Quantile(0.0), 250.0);
  EXPECT_EQ(histogram.Quantile(0.5), 250.0);
  EXPECT_EQ(histogram.Quantile(1.0), 250.0);

  // Past the last bin and below the first, values are clamped to what was seen.
  histogram.Add(1e9);
  histogram.Add(0.0);
  EXPECT_EQ(histogram.Quantile(1.0), 1e9);
  // The lowest of three samples is the 0.0, known only to lie under the first bin's edge at 1.0,
  // so the answer may fall anywhere between.
  EXPECT_GE(histogram.Quantile(0.01), 0.0);
  EXPECT_LE(histogram.Quantile(0.01), 1.0);
  // The middle sample is still 250, but the extremes no longer pin it, so it is read back to
  // within 1 percent.
  EXPECT_NEAR(histogram.Quantile(0.5), 250.0, 0.01 * 250.0);
  EXPECT_EQ(histogram.max(), 1e9);
  EXPECT_EQ(histogram.min(), 0.0);
}

}  // namespace
