#pragma once
// The widget side of a scene: its live canvases, the presses in flight and
// hit testing. Canvases register here as they are enabled; the first canvas
// to step in a frame has the system dispatch that frame's input.
//
// Touches and the left mouse button are pointers. The mouse counts only while
// no finger is down: platforms that echo touches as mouse events would
// otherwise press twice.
#include "engine/base/Math.hpp"
#include "engine/scene/Scene.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Selectable;

struct WidgetHit {
  // The topmost widget at the point that stops touches, or null.
  SceneObject* object = nullptr;
  // What a press there acts on: the nearest selectable at or above `object`,
  // null when that one is not interactable (it blocks without acting) or
  // when there is none.
  Selectable* target = nullptr;
  Canvas* canvas = nullptr;
  Vector2 canvasPoint{0.0f};
};

class WidgetSystem final : public SceneExtension {
 public:
  static constexpr int kMousePointer = -1;
  static constexpr int kScriptPointer = -2;

  explicit WidgetSystem(Scene& /*scene*/) {}

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Drops the widget's press in flight, if any, without effect.
  void Forget(Selectable& widget);

  // Dispatches this frame's input; later calls in the same frame do nothing.
  void Step();

  // Canvases from the top down; within one, later in the hierarchy is on top
  // and children lie over their parent. Points are screen pixels.
  WidgetHit HitTest(Vector2 screenPoint);

  // A down and an up at the widget's centre through the same path as a
  // finger's, so a covered or disabled widget is not pressed. On refusal
  // answers false and says why in `reason`.
  bool Press(Selectable& widget, std::string* reason);
  // The same press, dragged from the centre to `dragTo` (canvas units) before
  // it lifts there.
  bool Press(Selectable& widget, std::string* reason, Vector2 dragTo);

  bool IsPressing(int pointer) const { return FindPress(pointer) != nullptr; }
  // Live canvases, topmost first; the list is rebuilt by every hit test.
  const std::vector<Canvas*>& CanvasesTopDown();

 private:
  struct PointerPress {
    int pointer;
    Selectable* target;
  };

  void Down(int pointer, Vector2 screenPoint);
  void Drag(int pointer, Vector2 screenPoint);
  void Up(int pointer, Vector2 screenPoint);
  void Cancel(int pointer);
  bool Press(Selectable& widget, std::string* reason, std::optional<Vector2> dragTo);
  const PointerPress* FindPress(int pointer) const;
  Selectable* TakePress(int pointer);
  bool AnyTouchPress() const;

  std::vector<Canvas*> canvases_;  // in the order they were enabled
  std::vector<Canvas*> topDown_;   // scratch for hit tests
  std::vector<PointerPress> presses_;
  std::int64_t lastFrame_ = -1;
};

}  // namespace engine
