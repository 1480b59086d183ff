#include "engine/base/DetMath.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::det {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// pi/2 in three parts, the first two of 33 bits, so that k times either is
// exact for |k| < 2^20 and the reduction loses nothing there.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
// Past this the quadrant count would lose its bits; such angles are first
// folded into one turn (exactly, though not to the true angle).
constexpr double kLargestReduced = 1e8;

// Taylor series on |r| <= pi/4, Horner form; the first term left out is
// below 5e-17 there.
double SinKernel(double r) {
  const double r2 = r * r;
  double p = -1.0 / 1307674368000.0;  // -1/15!
  p = p * r2 + 1.0 / 6227020800.0;    // 1/13!
  p = p * r2 - 1.0 / 39916800.0;      // -1/11!
  p = p * r2 + 1.0 / 362880.0;        // 1/9!
  p = p * r2 - 1.0 / 5040.0;          // -1/7!
  p = p * r2 + 1.0 / 120.0;           // 1/5!
  p = p * r2 - 1.0 / 6.0;             // -1/3!
  return r + r * r2 * p;
}

double CosKernel(double r) {
  const double r2 = r * r;
  double p = 1.0 / 20922789888000.0;  // 1/16!
  p = p * r2 - 1.0 / 87178291200.0;   // -1/14!
  p = p * r2 + 1.0 / 479001600.0;     // 1/12!
  p = p * r2 - 1.0 / 3628800.0;       // -1/10!
  p = p * r2 + 1.0 / 40320.0;         // 1/8!
  p = p * r2 - 1.0 / 720.0;           // -1/6!
  p = p * r2 + 1.0 / 24.0;            // 1/4!
  p = p * r2 - 0.5;
  return 1.0 + r2 * p;
}

// sin and cos of quadrant * pi/2 + r, |r| <= pi/4.
SinCos Quadrant(std::int64_t quadrant, double r) {
  const double s = SinKernel(r);
  const double c = CosKernel(r);
  switch (quadrant & 3) {
    case 0:
      return {static_cast<float>(s), static_cast<float>(c)};
    case 1:
      return {static_cast<float>(c), static_cast<float>(-s)};
    case 2:
      return {static_cast<float>(-s), static_cast<float>(-c)};
    default:
      return {static_cast<float>(-c), static_cast<float>(s)};
  }
}

// atan of 0 <= t <= 1: two halvings of the angle (tan(a/2) = t / (1 +
// sqrt(1 + t^2))) bring t under tan(pi/16), where the series needs 12 terms.
double AtanUnit(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double p = 1.0 / 23.0;
  for (int n = 21; n >= 3; n -= 2) p = (n % 4 == 3 ? 1.0 : -1.0) / n + p * t2;
  return 4.0 * (t - t * t2 * p);
}

// atan of t >= 0.
double AtanPositive(double t) { return t <= 1.0 ? AtanUnit(t) : kHalfPi - AtanUnit(1.0 / t); }

double Atan2Double(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const bool negativeY = std::signbit(y);
  const bool negativeX = std::signbit(x);
  double angle;
  if (std::isinf(x) && std::isinf(y)) {
    angle = negativeX ? 0.75 * kPi : 0.25 * kPi;
  } else if (std::isinf(x)) {
    angle = negativeX ? kPi : 0.0;
  } else if (std::isinf(y) || x == 0.0) {
    angle = y == 0.0 ? (negativeX ? kPi : 0.0) : kHalfPi;
  } else {
    const double a = AtanPositive(std::fabs(y) / std::fabs(x));
    angle = negativeX ? kPi - a : a;
  }
  return negativeY ? -angle : angle;
}

}  // namespace

SinCos SinCosRadians(float radians) {
  double x = radians;
  if (!std::isfinite(x)) return {static_cast<float>(kNaN), static_cast<float>(kNaN)};
  if (std::fabs(x) > kLargestReduced) x = std::fmod(x, 4.0 * kHalfPi1);
  const double k = std::floor(x * kTwoOverPi + 0.5);
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return Quadrant(static_cast<std::int64_t>(k), r);
}

float Sin(float radians) { return SinCosRadians(radians).sin; }
float Cos(float radians) { return SinCosRadians(radians).cos; }

SinCos SinCosDegrees(float degrees) {
  if (!std::isfinite(degrees)) return {static_cast<float>(kNaN), static_cast<float>(kNaN)};
  // fmod is exact, and so is taking whole quarter turns off what is left.
  const double d = std::fmod(static_cast<double>(degrees), 360.0);
  const double k = std::floor(d / 90.0 + 0.5);
  const double r = d - 90.0 * k;
  return Quadrant(static_cast<std::int64_t>(k), r * kRadiansPerDegree);
}

float TanDegrees(float degrees) {
  if (!std::isfinite(degrees)) return static_cast<float>(kNaN);
  const double d = std::fmod(static_cast<double>(degrees), 180.0);
  const double k = std::floor(d / 90.0 + 0.5);
  const double r = (d - 90.0 * k) * kRadiansPerDegree;
  const double s = SinKernel(r);
  const double c = CosKernel(r);
  // An odd quarter turn: tan(pi/2 + r) = -cos(r) / sin(r).
  return static_cast<float>(static_cast<std::int64_t>(k) % 2 == 0 ? s / c : -c / s);
}

float Atan2(float y, float x) { return static_cast<float>(Atan2Double(y, x)); }

float Asin(float x) {
  const double v = x;
  if (!(std::fabs(v) <= 1.0)) return static_cast<float>(kNaN);
  // (1 - v)(1 + v), not 1 - v^2: exact enough near +-1, where 1 - v^2 cancels.
  return static_cast<float>(Atan2Double(v, std::sqrt((1.0 - v) * (1.0 + v))));
}

float Acos(float x) {
  const double v = x;
  if (!(std::fabs(v) <= 1.0)) return static_cast<float>(kNaN);
  return static_cast<float>(Atan2Double(std::sqrt((1.0 - v) * (1.0 + v)), v));
}

float Exp2(float x) {
  const double v = x;
  if (std::isnan(v)) return x;
  if (v > 129.0) return std::numeric_limits<float>::infinity();
  if (v < -151.0) return 0.0f;
  // 2^v = 2^n * e^(f ln 2), |f| <= 1/2; the series' first term left out is
  // below 5e-18.
  const double n = std::floor(v + 0.5);
  const double y = (v - n) * kLn2;
  double p = 1.0;
  for (int i = 14; i >= 1; --i) p = 1.0 + p * y / i;
  return static_cast<float>(std::ldexp(p, static_cast<int>(n)));
}

float Log2(float x) {
  const double v = x;
  if (std::isnan(v) || v < 0.0) return static_cast<float>(kNaN);
  if (v == 0.0) return -std::numeric_limits<float>::infinity();
  if (std::isinf(v)) return x;
  int e = 0;
  double m = std::frexp(v, &e);  // exact: v = m * 2^e, m in [1/2, 1)
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --e;
  }
  // ln m = 2 atanh(s), |s| <= 0.1716; 11 terms of the series.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double p = 1.0 / 21.0;
  for (int n = 19; n >= 1; n -= 2) p = 1.0 / n + p * s2;
  const double ln = 2.0 * s * p;
  return static_cast<float>(static_cast<double>(e) + ln / kLn2);
}

}  // namespace engine::det
