#pragma once
#include <string>

namespace engine {
class Text;
}

// Numbers as the interface shows them. The writers reuse the label's own
// buffer, so a figure redrawn every frame allocates nothing once warm.
class UiFormat {
 public:
  UiFormat() = delete;

  // "N0": rounded to a whole number, with thousands separators: 1234567.4
  // is "1,234,567".
  static std::string N0(double value);
  static void WriteN0(engine::Text& label, double value);
  // A plain decimal integer, no separators.
  static void WritePlain(engine::Text& label, long long value);
};
