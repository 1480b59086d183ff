#include "engine/scene/Scene.hpp"

#include "engine/scene/Template.hpp"

#include <algorithm>
#include <functional>

namespace engine {

namespace {
template <typename Pairs>
typename Pairs::value_type::second_type FindIn(const Pairs& pairs,
                                               typename Pairs::value_type::first_type original) {
  using Key = typename Pairs::value_type::first_type;
  const auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                   [](const auto& p, Key k) { return std::less<Key>()(p.first, k); });
  return it != pairs.end() && it->first == original ? it->second : nullptr;
}
template <typename Pairs>
void SortByOriginal(Pairs& pairs) {
  using Key = typename Pairs::value_type::first_type;
  std::sort(pairs.begin(), pairs.end(),
            [](const auto& a, const auto& b) { return std::less<Key>()(a.first, b.first); });
}
}  // namespace

SceneObject* CloneMap::Find(const SceneObject* original) const { return FindIn(objects_, original); }

Component* CloneMap::Find(const Component* original) const { return FindIn(components_, original); }

void CloneMap::Clear() {
  objects_.clear();
  components_.clear();
}

void CloneMap::Sort() {
  SortByOriginal(objects_);
  SortByOriginal(components_);
}

// The counter is shared by all scenes, so a type has the same slot number in each. A scene that
// skips some types has null slots for them.
std::size_t Scene::NextExtensionSlot() {
  static std::size_t next = 0;
  return next++;
}

// Each flag changes before its callback, so finalizing a component again runs nothing twice. A
// component that never woke gets no OnDestroy.
void Scene::Finalize(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.OnDisable();
  }
  if (c.awoken_ && !c.destroyed_) {
    c.destroyed_ = true;
    c.OnDestroy();
  }
  c.destroyed_ = true;
}

Scene::~Scene() {
  // Cleared first, so callbacks run below that ask for Current() do not get a scene being torn
  // down.
  if (s_current == this) s_current = nullptr;
  // Routines first: their frames may point at any object of the scene.
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->routines_.StopAll();
  }
  // Every component is finalized before any object is deleted, so an OnDestroy can still reach
  // other objects.
  for (auto& o : objects_) {
    for (auto& c : o->components_) Finalize(*c);
  }
  // Children unlink from parents as they go; clear the links so order does not matter.
  for (auto& o : objects_) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  ++objectsCreated_;
  SceneObject& object = *objects_.back();
  if (parent) {
    object.transform_.SetParent(parent, false);
  }
  return object;
}

void Scene::Register(Component& component) {
  if (stepping_) {
    pending_.push_back(&component);
    return;
  }
  // Sorted by slot (ExecutionOrder.hpp); upper_bound keeps creation order for ties.
  const int order = component.executionOrder();
  auto byOrder = [](int o, const Component* c) { return o < c->executionOrder(); };
  updateOrder_.insert(std::upper_bound(updateOrder_.begin(), updateOrder_.end(), order, byOrder), &component);
  lateOrder_.insert(std::upper_bound(lateOrder_.begin(), lateOrder_.end(), order, byOrder), &component);
}

SceneObject& Scene::CloneTree(const SceneObject& original, Transform* parent, CloneMap& map) {
  objects_.push_back(std::make_unique<SceneObject>(*this, original.name_));
  ++objectsCreated_;
  SceneObject& copy = *objects_.back();
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  // Woken later, all at once, when the whole tree exists.
  copy.activeInHierarchy_ = false;
  const Transform& from = original.transform_;
  copy.transform_.localPosition_ = from.localPosition_;
  copy.transform_.localRotation_ = from.localRotation_;
  copy.transform_.localScale_ = from.localScale_;
  if (parent) {
    copy.transform_.parent_ = parent;
    parent->children_.push_back(&copy.transform_);
  }
  map.objects_.emplace_back(&original, &copy);
  for (const auto& c : original.components_) {
    std::unique_ptr<Component> clone = c->Clone();
    clone->owner_ = &copy;
    map.components_.emplace_back(c.get(), clone.get());
    if (!dormant_) Register(*clone);
    copy.components_.push_back(std::move(clone));
  }
  for (const Transform* child : from.children_) {
    CloneTree(child->sceneObject(), &copy.transform_, map);
  }
  return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
  // A copy made while copying (from a RemapReferences) gets a map of its own.
  CloneMap nested;
  CloneMap& map = cloning_ ? nested : cloneMap_;
  const bool outer = !cloning_;
  cloning_ = true;
  map.Clear();
  SceneObject& root = CloneTree(original, parent, map);
  root.transform_.MarkDirty();
  map.Sort();
  for (auto& [from, to] : map.components_) to->RemapReferences(map);
  if (outer) cloning_ = false;
  root.RefreshActive(parent ? parent->sceneObject().activeInHierarchy_ : true);
  return root;
}

SceneObject& Scene::Instantiate(const Template& tmpl, Transform* parent) {
  return Instantiate(tmpl.root(), parent);
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  doomed_.push_back(&object);
  // Mark the subtree so no step reaches it for the rest of the frame.
  markStack_.push_back(&object);
  while (!markStack_.empty()) {
    SceneObject* o = markStack_.back();
    markStack_.pop_back();
    o->destroyed_ = true;
    for (Transform* child : o->transform_.children_) markStack_.push_back(&child->sceneObject());
  }
}

SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

void Scene::RunStep(bool late) {
  if (!pending_.empty()) {
    adding_.swap(pending_);
    for (Component* c : adding_) {
      if (!c->destroyed_) Register(*c);
    }
    adding_.clear();
  }
  stepping_ = true;
  std::vector<Component*>& order = late ? lateOrder_ : updateOrder_;
  bool dropped = false;
  // Components added during the step wait in pending_, so the size is fixed here.
  const std::size_t count = order.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = order[i];
    if (c->destroyed_ || !c->enabled_ || !c->live_) continue;
    SceneObject& o = *c->owner_;
    if (o.destroyed_ || !o.activeInHierarchy_) continue;
    if (late) {
      if (!c->started_) continue;
      c->LateUpdate();
      dropped |= !c->lateUpdates_;
    } else {
      if (!c->started_) {
        c->started_ = true;
        c->Start();
        if (!c->live_ || o.destroyed_) continue;
      }
      c->Update();
      dropped |= !c->updates_;
    }
  }
  stepping_ = false;
  // A component without the step is dropped once it has run its Start;
  // nothing puts it back, since a class cannot gain a step.
  if (dropped) {
    if (late) {
      std::erase_if(order, [](const Component* c) { return !c->lateUpdates_; });
    } else {
      std::erase_if(order, [](const Component* c) { return !c->updates_; });
    }
  }
}

void Scene::Update() { RunStep(false); }
void Scene::LateUpdate() { RunStep(true); }

void Scene::FreeObject(SceneObject* object) {
  // Depth first, parents before children, as a recursion would go; each
  // object's children are read once it is finalized, as freeing edits them.
  const std::size_t base = freeStack_.size();
  freeStack_.push_back(object);
  while (freeStack_.size() > base) {
    SceneObject* o = freeStack_.back();
    freeStack_.pop_back();
    o->freed_ = true;
    for (auto& c : o->components_) c->routines_.StopAll();
    for (auto& c : o->components_) Finalize(*c);
    const std::vector<Transform*>& children = o->transform_.children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      freeStack_.push_back(&(*it)->sceneObject());
  }
}

void Scene::EndFrame() {
  if (doomed_.empty()) return;
  freeing_.swap(doomed_);
  for (SceneObject* root : freeing_) {
    root->transform_.Detach();
    FreeObject(root);
  }
  freeing_.clear();
  // An OnDestroy may have destroyed more; those go next frame.
  auto gone = [](const Component* c) { return c->destroyed_; };
  std::erase_if(updateOrder_, gone);
  std::erase_if(lateOrder_, gone);
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<SceneObject>& o) { return o->freed_; }),
                 objects_.end());
}

}  // namespace engine
