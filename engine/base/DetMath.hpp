#pragma once
// Trigonometry, exponentials and logarithms that give the same bits on every
// platform. The C library's sin, atan2, exp2 and the like are free to differ
// in the last bit between libraries (the desktop's and the browser's do), and
// one bit is enough for two runs of a seed to part. These are range reduction
// and polynomials in double, nothing but IEEE arithmetic and sqrt, so they
// round alike wherever the compiler does not fuse multiply-adds
// (-ffp-contract=off). Each is within one float ulp of the exact value over
// the ranges the game uses. Game logic uses these; drawing and sound may use
// the C library.
namespace engine::det {

struct SinCos {
  float sin;
  float cos;
};

// Angles in radians. Accurate while |radians| < 1e6; past that only the
// bits are promised, not the angle.
SinCos SinCosRadians(float radians);
float Sin(float radians);
float Cos(float radians);
// Angles in degrees, reduced exactly: any whole multiple of 90 gives exact
// 0 and ±1, and a heading that has wound up to millions of degrees keeps
// its precision.
SinCos SinCosDegrees(float degrees);
float TanDegrees(float degrees);

// In radians, with the C library's conventions for signs, zeros and
// infinities: Atan2 in [-pi, pi], Asin in [-pi/2, pi/2], Acos in [0, pi];
// NaN outside [-1, 1].
float Atan2(float y, float x);
float Asin(float x);
float Acos(float x);

float Exp2(float x);
float Log2(float x);  // NaN below 0, -infinity at 0

}  // namespace engine::det
