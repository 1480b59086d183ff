#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Math.hpp"

class KitUtility {
 public:
  // The point at t (clamped to 0..1) of the Bezier curve over all the control
  // points, by de Casteljau's construction; no points give the origin.
  // Allocates nothing for up to 16 points.
  static engine::Vector3 Bezier(std::span<const engine::Vector3> curvePoints, float t);

  // The lossy text scrambler behind the saved data's secure keys and values.
  // Changing it makes every stored secure value read as its default.
  static std::string ScrambleStringFlip(std::string_view src);

  // Truncates toward zero, then adds 1 when the dropped part exceeds 0.5
  // (2.5 gives 2, 2.51 gives 3, -1.7 gives -1).
  static int RoundFloatToInt(float val);
  // Truncates toward zero; beyond the int range it gives the largest float
  // inside it (a sign kept), NaN gives 0.
  static int TruncateFloatToInt(float val);

  // Sums and products of counts (coins, distances) held at the ends of the
  // int range instead of overflowing.
  static int AddSaturated(int a, int b);
  static int MultiplySaturated(int a, int b);
};
