#include "engine/base/KitUtility.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Even positions move up 3, odd ones down 2, and everything lands in the
// printable range '!'..'~', so a scrambled text is plain ASCII without blanks.
constexpr int kEvenShift = 3;
constexpr int kOddShift = -2;
constexpr int kLowest = 33;
constexpr int kHighest = 126;

char Shift(char c, int amount) {
  int code = static_cast<unsigned char>(c) + amount;
  if (code < kLowest) code = kLowest;
  if (code > kHighest) code = kHighest;
  return static_cast<char>(code);
}

constexpr float kIntLimit = 2147483520.0f;  // largest float below 2^31

}  // namespace

engine::Vector3 KitUtility::Bezier(std::span<const engine::Vector3> curvePoints, float t) {
  if (curvePoints.empty()) return engine::Vector3(0.0f);
  // Written so that NaN clamps to 0.
  t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;

  constexpr std::size_t kInline = 16;
  std::array<engine::Vector3, kInline> inlinePoints;
  std::vector<engine::Vector3> heapPoints;
  engine::Vector3* p = inlinePoints.data();
  if (curvePoints.size() > kInline) {
    heapPoints.resize(curvePoints.size());
    p = heapPoints.data();
  }
  std::copy(curvePoints.begin(), curvePoints.end(), p);

  // mix is exact at t = 0 and t = 1, so the ends are the first and last points.
  for (std::size_t n = curvePoints.size(); n > 1; --n) {
    for (std::size_t i = 0; i + 1 < n; ++i) p[i] = glm::mix(p[i], p[i + 1], t);
  }
  return p[0];
}

std::string KitUtility::ScrambleStringFlip(std::string_view src) {
  // Keys and values are short, so inserting at the front costs nothing worth
  // a cleverer layout.
  std::string out;
  out.reserve(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    if (i % 2 == 0) {
      out.push_back(Shift(src[i], kEvenShift));
    } else {
      out.insert(out.begin(), Shift(src[i], kOddShift));
    }
  }
  return out;
}

int KitUtility::TruncateFloatToInt(float val) {
  if (std::isnan(val)) return 0;
  if (val >= kIntLimit) return static_cast<int>(kIntLimit);
  if (val <= -kIntLimit) return -static_cast<int>(kIntLimit);
  return static_cast<int>(val);
}

int KitUtility::RoundFloatToInt(float val) {
  if (std::isnan(val)) return 0;
  const float whole = std::trunc(val);
  if (whole >= kIntLimit) return static_cast<int>(kIntLimit);
  if (whole <= -kIntLimit) return -static_cast<int>(kIntLimit);
  const int i = static_cast<int>(whole);
  return val - whole > 0.5f ? i + 1 : i;
}

namespace {

int ClampToInt(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int KitUtility::AddSaturated(int a, int b) { return ClampToInt(std::int64_t{a} + b); }

int KitUtility::MultiplySaturated(int a, int b) { return ClampToInt(std::int64_t{a} * b); }
