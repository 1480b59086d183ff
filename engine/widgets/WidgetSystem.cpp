/*
 * Turns touches, the mouse and scripted presses into down, drag, up and cancel calls on
 * selectables. Step runs the frame's touches first and then the mouse; each press in flight is an
 * entry in presses_, added on the way down and taken out by the lift or the cancel. HitTest
 * decides who gets a press, and it is asked again on every move and lift unless the widget follows
 * its pointer. Entries hold plain pointers, so a widget must be dropped through Forget before it
 * goes away.
 */
#include "engine/widgets/WidgetSystem.hpp"

#include "engine/base/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/widgets/Canvas.hpp"
#include "engine/widgets/Graphic.hpp"
#include "engine/widgets/RectTransform.hpp"
#include "engine/widgets/Selectable.hpp"
#include "engine/widgets/WidgetGroup.hpp"

#include <algorithm>

namespace engine {

namespace {

// A selectable stops touches even without a graphic that is a raycast target; components that are
// not active and enabled count for nothing.
bool StopsTouches(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

// Only an enabled group with blocksRaycasts off lets touches through; having no group, or a
// disabled one, counts as blocking.
bool GroupBlocks(const SceneObject& object) {
  const WidgetGroup* g = object.GetComponent<WidgetGroup>();
  return !g || !g->enabled() || g->blocksRaycasts;
}

// Children first, last child first: that is the reverse of drawing order, so
// the first widget found is the one drawn on top.
SceneObject* Topmost(SceneObject& object, const RectPlacement& placement, Vector2 point, bool blocking) {
  // Can only go from true to false on the way down: a group deeper in the tree cannot make its
  // widgets touchable again once a group above lets touches through.
  blocking = blocking && GroupBlocks(object);
  const auto& children = object.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    SceneObject& child = (*it)->sceneObject();
    if (!child.activeInHierarchy() || child.isDestroyed()) continue;
    // A nested canvas is a root of its own and is tested as one.
    if (child.GetComponent<Canvas>()) continue;
    const RectTransform* rect = child.GetComponent<RectTransform>();
    // A child without a RectTransform takes over its parent's placement, so widgets below it are
    // still placed correctly.
    const RectPlacement inner = rect ? rect->PlaceIn(placement) : placement;
    // The point is not tested against the parent first, so a child that sticks out of its parent
    // can still be hit there.
    if (SceneObject* hit = Topmost(child, inner, point, blocking)) return hit;
  }
  if (blocking && StopsTouches(object) && placement.Contains(point)) return &object;
  return nullptr;
}

// Climbs from the hit object to the nearest enabled selectable, so a press on a button's label
// reaches the button. It does not ask whether that one is interactable: the caller does, and a
// switched-off button therefore swallows the press instead of passing it to a selectable further
// up. The climb ends at the canvas, after the canvas object's own components were tried.
Selectable* Handler(const SceneObject& hit) {
  for (const Transform* t = &hit.transform(); t; t = t->parent()) {
    const SceneObject& o = t->sceneObject();
    for (const auto& c : o.components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      if (s && s->enabled()) return s;
    }
    if (o.GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Vector2 CanvasPoint(const Selectable& widget, Vector2 screenPoint) {
  const Canvas* canvas = Canvas::Of(widget.sceneObject());
  return canvas ? canvas->scaling().ScreenToCanvas(screenPoint) : screenPoint;
}

}  // namespace

void WidgetSystem::AddCanvas(Canvas& canvas) {
  // A canvas already listed keeps its place, which matters because the order decides between equal
  // sort orders.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
    canvases_.push_back(&canvas);
  }
}

void WidgetSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void WidgetSystem::Forget(Selectable& widget) {
  // The widget gets no PointerCancel. With the entry gone, later moves and the lift of that
  // pointer find no press and do nothing.
  std::erase_if(presses_, [&](const PointerPress& p) { return p.target == &widget; });
}

const std::vector<Canvas*>& WidgetSystem::CanvasesTopDown() {
  // Among equal sort orders the canvas enabled last lies on top.
  topDown_.assign(canvases_.rbegin(), canvases_.rend());
  // An insertion sort: stable, and unlike std::stable_sort it asks for no
  // buffer, so drawing a frame allocates nothing. There are a handful of canvases.
  for (std::size_t i = 1; i < topDown_.size(); ++i) {
    Canvas* c = topDown_[i];
    std::size_t k = i;
    // The strict comparison keeps equal canvases in place. Enabled as A (0), B (5), C (0), the
    // reversed list is C, B, A and ends as B, C, A.
    for (; k > 0 && topDown_[k - 1]->sortOrder < c->sortOrder; --k) topDown_[k] = topDown_[k - 1];
    topDown_[k] = c;
  }
  return topDown_;
}

WidgetHit WidgetSystem::HitTest(Vector2 screenPoint) {
  for (Canvas* canvas : CanvasesTopDown()) {
    SceneObject& root = canvas->sceneObject();
    if (!canvas->isActiveAndEnabled() || root.isDestroyed()) continue;
    const CanvasScaling scaling = canvas->scaling();
    if (!scaling.Covers(screenPoint)) continue;
    const Vector2 point = scaling.ScreenToCanvas(screenPoint);
    RectPlacement placement;
    placement.local = {Vector2(0.0f), scaling.size};
    placement.safe = scaling.safe;
    // The first canvas with a hit ends the search, even when nothing there can act on the press;
    // canvases below are reached only where this one lets the point through.
    if (SceneObject* hit = Topmost(root, placement, point, true)) {
      WidgetHit result{hit, nullptr, canvas, point};
      Selectable* handler = Handler(*hit);
      if (handler && handler->IsInteractable()) result.target = handler;
      return result;
    }
  }
  return {};
}

void WidgetSystem::Step() {
  if (lastFrame_ == Time::frameCount) return;
  lastFrame_ = Time::frameCount;

  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch t = Input::GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began:
        Down(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        Drag(t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        Up(t.fingerId, t.position);
        break;
      case TouchPhase::Canceled:
        Cancel(t.fingerId);
        break;
    }
  }
  // A finger that vanished without lifting (the input state was reset) ends
  // its press without effect.
  for (std::size_t i = presses_.size(); i-- > 0;) {
    const int pointer = presses_[i].pointer;
    // Negative pointers are the mouse and the script, which have no finger to look for.
    if (pointer < 0) continue;
    bool present = false;
    for (int k = 0; k < count && !present; ++k) present = Input::GetTouch(k).fingerId == pointer;
    if (!present) Cancel(pointer);
  }

  if (count > 0 || AnyTouchPress()) {
    Cancel(kMousePointer);
    return;
  }
  const Vector3 m = Input::mousePosition();
  const Vector2 mouse(m.x, m.y);
  if (Input::GetMouseButtonDown(0)) {
    Down(kMousePointer, mouse);
  } else if (Input::GetMouseButton(0)) {
    Drag(kMousePointer, mouse);
  }
  // Not an else of the branch above: a button that went down and up within one frame gets both its
  // down and its up here.
  if (Input::GetMouseButtonUp(0)) {
    Up(kMousePointer, mouse);
  } else if (!Input::GetMouseButton(0)) {
    // Neither held nor lifted this frame, so a press still on record has lost its button and ends
    // without effect.
    Cancel(kMousePointer);
  }
}

bool WidgetSystem::Press(Selectable& widget, std::string* reason) {
  return Press(widget, reason, std::nullopt);
}

bool WidgetSystem::Press(Selectable& widget, std::string* reason, Vector2 dragTo) {
  // The explicit optional selects the private overload; a plain Vector2 would call this function
  // again without end.
  return Press(widget, reason, std::optional<Vector2>(dragTo));
}

bool WidgetSystem::Press(Selectable& widget, std::string* reason, std::optional<Vector2> dragTo) {
  auto refuse = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (!widget.IsInteractable()) return refuse("it is not interactable");
  if (widget.isPressed()) return refuse("a finger holds it");
  const Canvas* canvas = Canvas::Of(widget.sceneObject());
  if (!canvas || !canvas->isActiveAndEnabled()) return refuse("it is not on a canvas");
  const RectPlacement placement = RectTransform::PlacementOf(widget.sceneObject());
  const Vector2 centre = placement.Turned(placement.canvasRect().center());
  const WidgetHit hit = HitTest(canvas->scaling().CanvasToScreen(centre));
  // Comparing targets covers several cases at once: another widget on top, a group that lets
  // touches through, and a centre outside the canvas.
  if (hit.target != &widget) {
    if (hit.object) return refuse("\"" + hit.object->name() + "\" lies over it");
    return refuse("its centre is off the screen");
  }
  // Recorded before PointerDown, so that a Forget called from within it finds the entry to drop.
  presses_.push_back({kScriptPointer, &widget});
  widget.PointerDown(hit.canvasPoint);
  const Vector2 liftAt = dragTo ? *dragTo : hit.canvasPoint;
  // The down's own actions may have disabled it, which ends the press.
  if (dragTo && FindPress(kScriptPointer)) widget.PointerDrag(liftAt);
  // Null when the press was dropped during the down or the drag; there is then no lift, but the
  // answer is still true because the press did begin.
  if (Selectable* s = TakePress(kScriptPointer)) s->PointerUp(liftAt);
  return true;
}

void WidgetSystem::Down(int pointer, Vector2 screenPoint) {
  // Ends a press this pointer may still have, so that a pointer never owns two entries.
  Cancel(pointer);
  const WidgetHit hit = HitTest(screenPoint);
  // One press per widget: a second finger on a held button is ignored.
  if (!hit.target || hit.target->isPressed()) return;
  presses_.push_back({pointer, hit.target});
  hit.target->PointerDown(hit.canvasPoint);
}

void WidgetSystem::Drag(int pointer, Vector2 screenPoint) {
  const PointerPress* press = FindPress(pointer);
  if (!press) return;
  Selectable& widget = *press->target;
  if (!widget.IsInteractable()) {
    Cancel(pointer);
    return;
  }
  // Such a widget keeps its press when the pointer leaves it or something covers it, so no hit
  // test is made and the point is converted through its own canvas.
  if (widget.followsPointer()) {
    widget.PointerDrag(CanvasPoint(widget, screenPoint));
    return;
  }
  // Off the widget, or under something that came up over it: the press is lost.
  const WidgetHit hit = HitTest(screenPoint);
  if (hit.target != &widget) {
    Cancel(pointer);
    return;
  }
  widget.PointerDrag(hit.canvasPoint);
}

void WidgetSystem::Up(int pointer, Vector2 screenPoint) {
  // The entry is removed before the widget is told, so actions run by the lift no longer see this
  // press. Each path below then makes exactly one call, PointerUp or PointerCancel.
  Selectable* widget = TakePress(pointer);
  if (!widget) return;
  if (!widget->IsInteractable()) {
    widget->PointerCancel();
    return;
  }
  if (widget->followsPointer()) {
    widget->PointerUp(CanvasPoint(*widget, screenPoint));
    return;
  }
  const WidgetHit hit = HitTest(screenPoint);
  if (hit.target != widget) {
    widget->PointerCancel();
    return;
  }
  widget->PointerUp(hit.canvasPoint);
}

void WidgetSystem::Cancel(int pointer) {
  if (Selectable* widget = TakePress(pointer)) widget->PointerCancel();
}

const WidgetSystem::PointerPress* WidgetSystem::FindPress(int pointer) const {
  for (const PointerPress& p : presses_) {
    if (p.pointer == pointer) return &p;
  }
  return nullptr;
}

Selectable* WidgetSystem::TakePress(int pointer) {
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (it->pointer == pointer) {
      Selectable* widget = it->target;
      presses_.erase(it);
      return widget;
    }
  }
  return nullptr;
}

bool WidgetSystem::AnyTouchPress() const {
  for (const PointerPress& p : presses_) {
    if (p.pointer >= 0) return true;
  }
  return false;
}

}  // namespace engine
