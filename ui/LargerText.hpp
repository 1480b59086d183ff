#pragma once
// The larger-text option: every text of the interface one step up from the
// size its layout gave, still shrunk to fit its box where it would not.
namespace engine {
class Scene;
}

class LargerText {
 public:
  // One step up: as far as a long label can grow and still fit the
  // buttons' boxes at its smallest size.
  static constexpr float kStep = 1.25f;

  LargerText() = delete;

  // Texts in the scene now (hidden ones too) and those made later.
  static void Apply(engine::Scene& scene, bool on);
};
