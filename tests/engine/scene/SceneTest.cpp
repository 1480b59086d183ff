/*
 * Checks how a scene steps, activates, copies and frees its objects, how transforms combine
 * through parents, and that the frame loop frees destroyed objects. Most lifecycle tests attach
 * Recorder components that write to one shared log, then compare the log with the exact expected
 * order. Waking and enabling happen while a component is added, starting waits for an update, and
 * freeing waits for EndFrame. Tests therefore clear the log after the setup to look at the later
 * steps alone.
 */
#include "engine/scene/Scene.hpp"

#include "engine/base/Time.hpp"
#include "engine/scene/FrameLoop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Records every step it receives, tagged with its label.
class Recorder : public ComponentOf<Recorder> {
 public:
  // Without a log the component stays silent; the copying test uses such a one merely as something
  // to point at.
  Recorder() = default;
  Recorder(std::vector<std::string>* log, std::string label, int order = 0)
      : log_(log), label_(std::move(label)), order_(order) {}
  int executionOrder() const override { return order_; }

 protected:
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* step) {
    if (log_) log_->push_back(label_ + ":" + step);
  }
  // Borrowed, so the vector must outlive every step this component can still receive.
  std::vector<std::string>* log_ = nullptr;
  std::string label_;
  int order_ = 0;
};

}  // namespace

TEST(Scene, StepsRunInLifecycleOrderAndDestroyWaitsForTheFrameEnd) {
  std::vector<std::string> log;
  Scene scene;
  SceneObject& o = scene.CreateObject("o");
  o.AddComponent<Recorder>(&log, "a");
  // Both steps run inside AddComponent, before any update; Start is still to come.
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));

  log.clear();
  scene.Update();
  scene.LateUpdate();
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:late"}));

  log.clear();
  scene.Destroy(o);
  scene.Update();  // no more steps once destroyed
  EXPECT_TRUE(log.empty());
  // Destroy only marks the object. It stops being stepped at once but still counts until EndFrame
  // frees it.
  EXPECT_EQ(scene.objectCount(), 1u);
  scene.EndFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST(Scene, ExecutionOrderDecidesUpdateOrderAndTiesKeepCreationOrder) {
  std::vector<std::string> log;
  Scene scene;
  scene.CreateObject("1").AddComponent<Recorder>(&log, "late1", 10);
  scene.CreateObject("2").AddComponent<Recorder>(&log, "early", -5);
  scene.CreateObject("3").AddComponent<Recorder>(&log, "late2", 10);
  // The first update also logs the starts, so it is run and cleared away before the order is
  // compared.
  scene.Update();
  log.clear();
  scene.Update();
  EXPECT_EQ(log, (std::vector<std::string>{"early:update", "late1:update", "late2:update"}));
}

TEST(Scene, ActivationFollowsTheHierarchy) {
  std::vector<std::string> log;
  Scene scene;
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(&log, "c");
  log.clear();

  parent.SetActive(false);
  // The object's own switch is separate from the state it gets from its parents: the parent turns
  // the child off without touching the child's switch.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
  scene.Update();
  EXPECT_EQ(log.size(), 1u);  // inactive objects are not stepped

  // A child switched off by itself stays off when the parent returns.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy());
  child.SetActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  // The enable arrives only when both the parent and the child's own switch are on; the parent's
  // return alone was not enough.
  EXPECT_EQ(log.back(), "c:enable");

  // Moving under an inactive parent deactivates.
  SceneObject& off = scene.CreateObject("off");
  off.SetActive(false);
  child.transform().SetParent(&off.transform());
  EXPECT_FALSE(child.activeInHierarchy());
}

TEST(Scene, ComponentsAddedDuringAStepRunFromTheNextStep) {
  std::vector<std::string> log;
  struct Spawner : ComponentOf<Spawner> {
    std::vector<std::string>* log = nullptr;
    void Update() override {
      // Adds to the scene while the scene is stepping its components. The flag limits this to one
      // spawn, so the log stays predictable.
      if (!done) sceneObject().AddComponent<Recorder>(log, "spawned");
      done = true;
    }
    bool done = false;
  };
  Scene scene;
  scene.CreateObject("s").AddComponent<Spawner>().log = &log;
  scene.Update();
  // The new component wakes at once, but is neither started nor updated in the step that created
  // it.
  EXPECT_EQ(log, (std::vector<std::string>{"spawned:awake", "spawned:enable"}));
  scene.Update();
  EXPECT_EQ(log.back(), "spawned:update");
}

// Components that lack a step are dropped from it after their Start; the
// others keep their order, frame after frame.
TEST(Scene, ComponentsWithoutAStepStillStartAndTheRestKeepTheirOrder) {
  std::vector<std::string> log;
  struct LateOnly : ComponentOf<LateOnly> {
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("lateOnly:start"); }
    void LateUpdate() override { log->push_back("lateOnly:late"); }
  };
  struct Silent : ComponentOf<Silent> {
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("silent:start"); }
  };
  Scene scene;
  scene.CreateObject("a").AddComponent<Recorder>(&log, "a");
  scene.CreateObject("l").AddComponent<LateOnly>().log = &log;
  SceneObject& later = scene.CreateObject("s");
  later.AddComponent<Silent>().log = &log;
  // Switched off before the first update, so its Start is still owed when it is switched on after
  // three frames.
  later.SetActive(false);
  scene.CreateObject("b").AddComponent<Recorder>(&log, "b");
  log.clear();

  for (int frame = 0; frame < 3; ++frame) {
    scene.Update();
    scene.LateUpdate();
  }
  // Start comes right before the component's own first Update, not in a separate pass over all
  // components: a is updated before b has started.
  const std::vector<std::string> first{"a:start",  "a:update", "lateOnly:start", "b:start",
                                       "b:update", "a:late",   "lateOnly:late",  "b:late"};
  const std::vector<std::string> next{"a:update", "b:update", "a:late", "lateOnly:late", "b:late"};
  std::vector<std::string> expected = first;
  expected.insert(expected.end(), next.begin(), next.end());
  expected.insert(expected.end(), next.begin(), next.end());
  EXPECT_EQ(log, expected);

  // Switched on only now, it still gets its Start.
  log.clear();
  later.SetActive(true);
  scene.Update();
  // The late starter takes the place its creation gave it, between a and b, rather than going to
  // the end.
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "silent:start", "b:update"}));
}

TEST(Scene, DestroyTakesTheChildrenAndLeavesTheParent) {
  Scene scene;
  SceneObject& root = scene.CreateObject("root");
  SceneObject& mid = scene.CreateObject("mid", &root.transform());
  scene.CreateObject("leaf", &mid.transform());
  scene.Destroy(mid);
  scene.EndFrame();
  // Of three objects, mid and its leaf are gone. The root must also drop its link to mid, or it
  // would keep a dangling child.
  EXPECT_EQ(scene.objectCount(), 1u);
  EXPECT_EQ(root.transform().childCount(), 0u);
}

// Freeing goes depth first, a parent before its children and children in
// their order; what an OnDestroy destroys goes at the next frame's end.
TEST(Scene, FreeingFinalizesParentsFirstAndLeavesWhatOnDestroyDestroysForNextFrame) {
  Scene scene;
  std::vector<std::string> log;
  struct Doomer : ComponentOf<Doomer> {
    SceneObject* other = nullptr;
    // Runs while EndFrame is freeing objects, so this request comes in the middle of the work that
    // handles such requests.
    void OnDestroy() override { scene().Destroy(*other); }
  };
  SceneObject& root = scene.CreateObject("root");
  SceneObject& a = scene.CreateObject("a", &root.transform());
  SceneObject& a1 = scene.CreateObject("a1", &a.transform());
  SceneObject& a2 = scene.CreateObject("a2", &a.transform());
  SceneObject& b = scene.CreateObject("b", &root.transform());
  SceneObject& other = scene.CreateObject("other");
  for (auto [object, label] :
       {std::pair{&root, "root"}, {&a, "a"}, {&a1, "a1"}, {&a2, "a2"}, {&b, "b"}, {&other, "other"}}) {
    object->AddComponent<Recorder>(&log, label);
  }
  // Sits on a leaf in the middle of the tree, so a2 and b are still to be freed when it asks for
  // the other object's destruction.
  a1.AddComponent<Doomer>().other = &other;
  log.clear();

  scene.Destroy(root);
  scene.EndFrame();
  EXPECT_EQ(log,
            (std::vector<std::string>{"root:disable", "root:destroy", "a:disable", "a:destroy", "a1:disable",
                                      "a1:destroy", "a2:disable", "a2:destroy", "b:disable", "b:destroy"}));
  // The five objects of the tree are freed; the other one is marked but still counted.
  EXPECT_EQ(scene.objectCount(), 1u);

  log.clear();
  scene.EndFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"other:disable", "other:destroy"}));
  EXPECT_EQ(scene.objectCount(), 0u);
}

// Points at an object and a component; a copy points at their copies when
// they were copied with it, and may make a copy of another tree on the way.
class Pointer : public ComponentOf<Pointer> {
 public:
  SceneObject* target = nullptr;
  Component* peer = nullptr;
  const SceneObject* spawn = nullptr;  // copied while this one is remapped
  SceneObject* spawned = nullptr;

  // Called on the copy, whose pointers still hold the original's values. The map leads from an
  // original to its copy and gives null for anything not copied, in which case the pointer is
  // kept.
  void RemapReferences(const CloneMap& map) override {
    // Done before the lookups on purpose: the nested copy must not disturb the map that the next
    // two lines read.
    if (spawn) spawned = &scene().Instantiate(*spawn);
    if (SceneObject* t = map.Find(target)) target = t;
    if (Component* p = map.Find(peer)) peer = p;
  }
};

TEST(Scene, ACopysReferencesPointIntoTheCopyEvenWhenItCopiesAnotherTreeOnTheWay) {
  Scene scene;
  SceneObject& outside = scene.CreateObject("outside");
  SceneObject& other = scene.CreateObject("other");
  // Gives the nested copy references to remap too. Its spawn is null, so the copying ends there.
  other.AddComponent<Pointer>();
  SceneObject& root = scene.CreateObject("root");
  SceneObject& child = scene.CreateObject("child", &root.transform());
  Recorder& peer = child.AddComponent<Recorder>();
  Pointer& first = root.AddComponent<Pointer>();
  first.target = &child;
  first.peer = &peer;
  first.spawn = &other;
  Pointer& away = child.AddComponent<Pointer>();
  away.target = &outside;
  away.peer = &peer;

  SceneObject& copy = scene.Instantiate(root);
  SceneObject* copiedChild =
      copy.transform().Find("child") ? &copy.transform().Find("child")->sceneObject() : nullptr;
  ASSERT_NE(copiedChild, nullptr);
  const Pointer* copiedFirst = copy.GetComponent<Pointer>();
  const Pointer* copiedAway = copiedChild->GetComponent<Pointer>();
  ASSERT_TRUE(copiedFirst && copiedAway);
  EXPECT_EQ(copiedFirst->target, copiedChild);
  EXPECT_EQ(copiedFirst->peer, copiedChild->GetComponent<Recorder>());
  ASSERT_NE(copiedFirst->spawned, nullptr);
  EXPECT_NE(copiedFirst->spawned, &other);
  // Outside the copied tree the reference stays as it was.
  EXPECT_EQ(copiedAway->target, &outside);
  EXPECT_EQ(copiedAway->peer, copiedChild->GetComponent<Recorder>());
  // The originals are untouched.
  EXPECT_EQ(first.target, &child);
  EXPECT_EQ(away.peer, &peer);
}

TEST(Transform, WorldAndLocalValuesAgreeThroughParents) {
  Scene scene;
  SceneObject& parent = scene.CreateObject("p");
  parent.transform().SetPosition({10, 0, 5});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale(Vector3(2.0f));
  SceneObject& child = scene.CreateObject("c", &parent.transform());
  child.transform().SetLocalPosition({0, 1, 1});

  // Parent turned right: its forward is world +x, and scale 2 doubles offsets.
  const Vector3 p = child.transform().position();
  // The local offset (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0) and added to (10, 0,
  // 5), which gives (12, 2, 5).
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 5.0f, 1e-4f);

  child.transform().SetPosition({0, 0, 0});
  // Setting a world position stores a local one; taking that through the parent must lead back to
  // the world origin.
  const Vector3 back = parent.transform().TransformPoint(child.transform().localPosition());
  EXPECT_NEAR(glm::length(back), 0.0f, 1e-4f);

  // Re-parenting keeps the world pose unless told otherwise.
  child.transform().SetPosition({3, 4, 5});
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(glm::length(child.transform().position() - Vector3(3, 4, 5)), 0.0f, 1e-4f);
  // With false the local values are kept instead, so (3, 4, 5) is now read relative to the parent
  // and the world position changes.
  child.transform().SetParent(&parent.transform(), false);
  EXPECT_NEAR(glm::length(child.transform().localPosition() - Vector3(3, 4, 5)), 0.0f, 1e-4f);
}

TEST(Transform, LookAtAndRotateAround) {
  Scene scene;
  Transform& t = scene.CreateObject("t").transform();
  t.SetPosition({0, 0, 0});
  t.LookAt({5, 0, 0});
  EXPECT_NEAR(t.forward().x, 1.0f, 1e-5f);

  t.SetPosition({1, 0, 0});
  // Clears the turn left by LookAt, which already faced +x and would spoil the check of forward
  // below.
  t.SetRotation(math::Identity());
  t.RotateAround({0, 0, 0}, math::Up, 90);
  EXPECT_NEAR(t.position().x, 0.0f, 1e-5f);
  // A quarter turn about the up axis takes (1, 0, 0) to (0, 0, -1), and it turns the facing from
  // +z to +x as well.
  EXPECT_NEAR(t.position().z, -1.0f, 1e-5f);
  EXPECT_NEAR(t.forward().x, 1.0f, 1e-5f);
}

TEST(Transform, FindByNameAndPathAndRefuseCycles) {
  Scene scene;
  SceneObject& a = scene.CreateObject("a");
  SceneObject& b = scene.CreateObject("b", &a.transform());
  SceneObject& c = scene.CreateObject("c", &b.transform());
  EXPECT_EQ(a.transform().Find("b/c"), &c.transform());
  // A plain name matches direct children only; a grandchild needs the path through its parent.
  EXPECT_EQ(a.transform().Find("c"), nullptr);
  // Would put a below its own grandchild. The call is refused without effect, so a stays a root.
  a.transform().SetParent(&c.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST(FrameLoop, DestroyedObjectsAreFreedAfterTheFrame) {
  Scene scene;
  struct SelfDestruct : ComponentOf<SelfDestruct> {
    // The object destroys itself inside its own Update, so freeing it at once would pull it away
    // from under the running call.
    void Update() override { scene().Destroy(sceneObject()); }
  };
  scene.CreateObject("x").AddComponent<SelfDestruct>();
  FrameLoop loop(scene);
  loop.Step(1.0f / 60.0f);
  EXPECT_EQ(scene.objectCount(), 0u);
}
