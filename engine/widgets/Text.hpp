#pragma once
// A line or block of text. The font is chosen by role, so that screens say
// "title" or "body" and the renderer decides which typeface that is.
//
// A text whose lines would run past its box (wider, or taller) is drawn at
// the largest size that fits, down to `minSize`, never above `fontSize`:
// a long name or a big number stays on its button. "bestFit": false draws
// it at `fontSize` whatever it covers.
//
// JSON: { "type": "Text", "text": "...", "font": "title" | "body",
//         "fontSize": 32, "bestFit": true, "minSize": 12,
//         "alignment": "center", "color": "#rrggbb", "raycastTarget": false }
// Alignments: top_left, top, top_right, left, center, right, bottom_left,
// bottom, bottom_right.
#include "engine/widgets/Graphic.hpp"

#include <string>
#include <string_view>

namespace engine {

enum class FontRole { Title, Body };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlignment {
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  friend bool operator==(TextAlignment, TextAlignment) = default;
};

bool ParseFontRole(std::string_view name, FontRole* out);
bool ParseTextAlignment(std::string_view name, TextAlignment* out);

class Text final : public ComponentOf<Text, Graphic> {
 public:
  // Labels usually sit on buttons; they let the touch through to the button.
  Text() { raycastTarget = false; }

  std::string text;
  FontRole font = FontRole::Body;
  float fontSize = 32.0f;  // reference units
  bool bestFit = true;
  float minSize = 12.0f;  // reference units; no lower than this, however long the text
  TextAlignment alignment;

  void SetText(std::string value) { text = std::move(value); }

  // Larger text: every text is drawn this many times the size its layout gave
  // (best fit still shrinks it into its box, down to `minSize`). A text takes
  // the scale as it wakes; ApplySizeScale brings a live one up to date.
  static void SetSizeScale(float scale);
  static float sizeScale() { return s_sizeScale; }
  // The layout's size, from "fontSize"; `fontSize` is what is drawn.
  float layoutFontSize = 32.0f;
  void ApplySizeScale() { fontSize = layoutFontSize * s_sizeScale; }

  void Configure(const JsonValue& json) override;

 protected:
  void Awake() override;

 private:
  static inline float s_sizeScale = 1.0f;
};

}  // namespace engine
