/*
 * Walks an object tree and reports, one line of text each, the buttons and toggles that are too
 * small or too close together. Validate measures the root by itself and then starts Check, which
 * measures each child, descends into it and finally compares the targets found directly under one
 * parent. Findings go into one shared list and do not stop the walk, so a single pass reports them
 * all.
 */
#include "engine/widgets/WidgetLayout.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Toggle.hpp"

#include "engine/base/Format.hpp"

namespace engine {

namespace {

// A hair of slack so that layouts computed from fractions of the canvas do
// not fail on rounding.
constexpr float kSlack = 1e-3f;

bool IsTouchTarget(const SceneObject& o) {
  return o.GetComponent<Button>() != nullptr || o.GetComponent<Toggle>() != nullptr;
}

struct Target {
  std::string path;
  Rect rect;
};

// Checks the size of a touch target; answers its rectangle when it has one.
bool Measure(const SceneObject& o, const std::string& path, Vector2 canvasSize,
             std::vector<std::string>& problems, Rect* out) {
  const RectTransform* rect = o.GetComponent<RectTransform>();
  if (!rect) {
    problems.push_back(fmt::format("{}: touch target without a RectTransform", path));
    return false;
  }
  *out = rect->Placement(canvasSize).canvasRect();
  constexpr float kMin = WidgetLayout::kMinTargetSize;
  // With the slack a side of 87.9995 passes (88.0005 against 88), while one of 87.99 is reported.
  if (out->width() + kSlack < kMin || out->height() + kSlack < kMin) {
    problems.push_back(fmt::format("{}: touch target is {:g}x{:g}, smaller than {:g}x{:g}", path,
                                   out->width(), out->height(), kMin, kMin));
  }
  // Also true for a target that is too small: its rectangle is known, so its spacing is still
  // checked.
  return true;
}

void Check(const SceneObject& node, const std::string& path, Vector2 canvasSize,
           std::vector<std::string>& problems) {
  std::vector<Target> siblings;
  for (const Transform* t : node.transform().children()) {
    const SceneObject& child = t->sceneObject();
    const std::string childPath = path + "/" + child.name();
    Rect r;
    // Measure stands before activeSelf so that a hidden target still has its size checked; it is
    // only kept out of the spacing list.
    if (IsTouchTarget(child) && Measure(child, childPath, canvasSize, problems, &r) && child.activeSelf()) {
      siblings.push_back({childPath, r});
    }
    // Descends into hidden children and non-targets too, so widgets inside a panel that starts
    // hidden are checked against each other.
    Check(child, childPath, canvasSize, problems);
  }
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    for (std::size_t k = i + 1; k < siblings.size(); ++k) {
      const float gap = Rect::Gap(siblings[i].rect, siblings[k].rect);
      if (gap + kSlack < WidgetLayout::kMinTargetSpacing) {
        problems.push_back(fmt::format("{} and {}: {:g} apart, closer than {:g}", siblings[i].path,
                                       siblings[k].path, gap, WidgetLayout::kMinTargetSpacing));
      }
    }
  }
}

}  // namespace

std::vector<std::string> WidgetLayout::Validate(const SceneObject& root, Vector2 canvasSize) {
  std::vector<std::string> problems;
  // The root has no siblings here; only its size can be checked.
  Rect r;
  if (IsTouchTarget(root)) Measure(root, root.name(), canvasSize, problems, &r);
  Check(root, root.name(), canvasSize, problems);
  return problems;
}

}  // namespace engine
