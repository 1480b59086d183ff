#include "world/PoolingManager.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/ShapeRenderer.hpp"
#include "tests/world/WorldFixture.hpp"
#include "world/PooledObject.hpp"

#include <array>
#include <set>
#include <vector>

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The root stands at (5, 5, 5), so a copy found at the origin shows that Create sets the position
// instead of keeping the template's. The only Shape sits on the child.
constexpr const char* kCrate = R"({"name": "Crate", "position": [5, 5, 5],
  "components": [{"type": "PooledObject", "Active": true, "DisableRenderers": true}],
  "children": [{"name": "Lid", "components": [{"type": "Shape", "shape": "box"}]}]})";

class PoolingManagerTest : public WorldFixture {
 protected:
  // The base SetUp must run first, since it makes the scene current and adds the manager. A failed
  // ASSERT here keeps the test body from running with a null template.
  void SetUp() override {
    WorldFixture::SetUp();
    crate = MakeTemplate(kCrate);
    ASSERT_TRUE(crate);
  }
  std::shared_ptr<const engine::Template> crate;
};

// Compares by distance, so the tolerance bounds the whole offset and not each axis; the streamed
// values show where the first point really was.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << a.x << "," << a.y << "," << a.z;
}

}  // namespace

TEST_F(PoolingManagerTest, LendsTheLowestFreeObjectAndMakesNothingOnceWarm) {
  ASSERT_EQ(PoolingManager::Manager, pool);
  // Counted after SetUp, so the manager's own object is left out of the difference.
  const std::size_t before = scene.objectsCreated();
  KitManagedObject* a = PoolingManager::Create(crate);
  ASSERT_TRUE(a);
  // One copy of the two-object template, under the manager, at the origin.
  EXPECT_EQ(scene.objectsCreated(), before + 2);
  EXPECT_EQ(a->transform().parent(), &managerObject->transform());
  EXPECT_EQ(a->templateObject(), &crate->root());
  EXPECT_TRUE(a->activeInScene());
  EXPECT_TRUE(a->sceneObject().activeSelf());
  ExpectNear(a->transform().position(), Vector3(0.0f));
  ASSERT_NE(pool->FindPool(crate), nullptr);
  EXPECT_EQ(pool->FindPool(crate)->Objects.size(), 1u);

  KitManagedObject* b = PoolingManager::Create(crate, Vector3(1, 2, 3));
  ASSERT_NE(a, b);
  ExpectNear(b->transform().position(), Vector3(1, 2, 3));

  // The holder reparents and moves it; the pool keeps that when it comes back.
  SceneObject& holder = scene.CreateObject("Holder");
  holder.transform().SetPosition(Vector3(0, 0, 50));
  // Reparented first and then placed in world space: with the holder at z 50, a world z of 60 does
  // not depend on where the holder stands.
  a->transform().SetParent(&holder.transform());
  a->transform().SetPosition(Vector3(4, 0, 60));
  PoolingManager::Recycle(a);
  EXPECT_FALSE(a->activeInScene());
  EXPECT_FALSE(a->sceneObject().activeSelf());
  EXPECT_EQ(a->transform().parent(), &holder.transform());
  ExpectNear(a->transform().position(), Vector3(4, 0, 60));

  const Quaternion turn = engine::math::Euler(0, 90, 0);
  const std::size_t warm = scene.objectsCreated();
  // b is still lent out, so a is the only free object. The requested pose must replace the one it
  // was recycled with, although it still hangs under the holder.
  EXPECT_EQ(PoolingManager::Create(crate, Vector3(7, 0, 9), turn), a);
  ExpectNear(a->transform().position(), Vector3(7, 0, 9));
  // A quaternion and its negative describe the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(a->transform().rotation(), turn)), 1.0f, 1e-5f);

  // A working set that never exceeds two objects makes none.
  for (int i = 0; i < 50; ++i) {
    // Both go back before either is lent again, so each round finds two free objects; lending
    // first would need a third and raise the count.
    PoolingManager::Recycle(b);
    PoolingManager::Recycle(a);
    a = PoolingManager::Create(crate);
    b = PoolingManager::Create(crate);
  }
  EXPECT_EQ(scene.objectsCreated(), warm);
  const auto& objects = pool->FindPool(crate)->Objects;
  ASSERT_EQ(objects.size(), 2u);

  // Whatever came back last, the first free one in making order goes out.
  PoolingManager::Recycle(objects[1].get());
  // Index 1 has now been free longer than index 0, so a pool that lent the longest-free object
  // would answer with index 1.
  PoolingManager::Recycle(objects[0].get());
  EXPECT_EQ(PoolingManager::Create(crate), objects[0].get());
}

TEST_F(PoolingManagerTest, OnlyTheFlagSaysWhetherAnObjectIsFree) {
  KitManagedObject* a = PoolingManager::Create(crate);
  // Hidden by its holder, still lent out.
  a->sceneObject().SetActive(false);
  // A search by active state would take the hidden a for a free object and lend it a second time.
  KitManagedObject* b = PoolingManager::Create(crate);
  EXPECT_NE(a, b);
  // Back in the pool even though somebody shows it again.
  PoolingManager::Recycle(b);
  b->sceneObject().SetActive(true);
  // The opposite case: b is active but free, and a is still out, so b has to be the answer and no
  // new object.
  EXPECT_EQ(PoolingManager::Create(crate), b);
}

TEST_F(PoolingManagerTest, StrangersAndRepeatsAreLoggedAndIgnored) {
  // The counts below are running totals over the test: 0 after the nulls, 1 after the stranger, 2
  // after the repeated Recycle.
  engine::CapturingLogSink log;
  // The casts pick the overload, since a bare nullptr would fit both.
  PoolingManager::Recycle(static_cast<KitManagedObject*>(nullptr));
  PoolingManager::Recycle(static_cast<SceneObject*>(nullptr));
  EXPECT_TRUE(log.lines.empty());

  // A handle made outside the pool (the camera's look-at target) is left alone.
  SceneObject& lookAt = scene.CreateObject("Camera Lookat");
  KitManagedObject outside(lookAt);
  PoolingManager::Recycle(&outside);
  EXPECT_TRUE(lookAt.activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

  // Recycled twice, lent out once.
  KitManagedObject* a = PoolingManager::Create(crate);
  PoolingManager::Recycle(a);
  PoolingManager::Recycle(a);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_EQ(PoolingManager::Create(crate), a);
  // Had the second Recycle entered a into the pool twice, this call would lend it again while it
  // is already out.
  EXPECT_NE(PoolingManager::Create(crate), a);

  // Scene objects: a stranger is destroyed, one of the pool's goes back to it.
  PoolingManager::Recycle(&lookAt);
  PoolingManager::Recycle(&a->sceneObject());
  EXPECT_FALSE(a->activeInScene());
  // Destruction is checked after a stepped frame, which also gives the pooled object the chance to
  // show that it was not destroyed along with the stranger.
  Frames(1);
  EXPECT_EQ(scene.Find("Camera Lookat"), nullptr);
  EXPECT_FALSE(a->sceneObject().isDestroyed());
}

TEST_F(PoolingManagerTest, NukeDestroysEveryPooledObjectAndStartsAfresh) {
  // Watches the template's lifetime without prolonging it: it must outlive the reset of crate and
  // expire once NUKE has dropped the pools.
  std::weak_ptr<const engine::Template> weak = crate;
  KitManagedObject* a = PoolingManager::Create(crate);
  PoolingManager::Create(crate);
  // Leaves one object free and one lent out, so NUKE has to deal with both states.
  PoolingManager::Recycle(a);
  // The pool holds the template: its address cannot be reused for another one meanwhile.
  crate.reset();
  EXPECT_FALSE(weak.expired());

  PoolingManager::NUKE();
  EXPECT_EQ(pool->PoolCount(), 0u);
  EXPECT_TRUE(weak.expired());
  Frames(1);
  EXPECT_EQ(managerObject->transform().childCount(), 0u);

  crate = MakeTemplate(kCrate);
  const std::size_t before = scene.objectsCreated();
  ASSERT_TRUE(PoolingManager::Create(crate));
  EXPECT_EQ(scene.objectsCreated(), before + 2);
}

TEST_F(PoolingManagerTest, CreateRandomDrawsEveryTemplateAndAnswersNoneForNone) {
  engine::CapturingLogSink log;
  const std::vector<std::shared_ptr<const engine::Template>> none;
  EXPECT_EQ(PoolingManager::CreateRandom(none), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

  // Both templates come from the same JSON, so only the address of the root tells them apart in
  // the set.
  const std::array<std::shared_ptr<const engine::Template>, 2> two{crate, MakeTemplate(kCrate)};
  std::set<const SceneObject*> drawn;
  // With even odds, forty draws would miss one of the two templates about once in 2^39 runs.
  // Recycling at once lets later draws reuse the same objects.
  for (int i = 0; i < 40; ++i) {
    KitManagedObject* o = PoolingManager::CreateRandom(two);
    ASSERT_TRUE(o);
    drawn.insert(o->templateObject());
    PoolingManager::Recycle(o);
  }
  EXPECT_EQ(drawn, (std::set<const SceneObject*>{&two[0]->root(), &two[1]->root()}));
}

TEST_F(PoolingManagerTest, PooledObjectCachesItsObjectAndRenderers) {
  KitManagedObject* a = PoolingManager::Create(crate);
  const auto* data = a->sceneObject().GetComponent<PooledObject>();
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->Active);
  EXPECT_TRUE(data->DisableRenderers);
  // The cached pointers must name this copy's own object and transform, not those of the template
  // it was made from.
  EXPECT_EQ(data->sceneObjCached, &a->sceneObject());
  EXPECT_EQ(data->transformCached, &a->transform());
  // The root has no Shape, so the single entry shows that renderers are gathered from the children
  // too.
  ASSERT_EQ(data->Renderers.size(), 1u);
  EXPECT_EQ(&data->Renderers[0]->sceneObject(), &a->transform().Find("Lid")->sceneObject());
}

TEST(PoolingManagerWithoutManager, ASceneWithoutOneGetsOneWithAWarning) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  const auto tmpl =
      engine::Template::FromJson(*engine::JsonValue::Parse(R"({"name": "Thing"})"), "Test/Thing", registry);
  engine::CapturingLogSink log;
  {
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    KitManagedObject* o = PoolingManager::Create(tmpl.get());
    ASSERT_TRUE(o);
    ASSERT_TRUE(PoolingManager::Manager);
    EXPECT_EQ(o->transform().parent(), &PoolingManager::Manager->transform());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  }
  EXPECT_EQ(PoolingManager::Manager, nullptr);
  EXPECT_EQ(PoolingManager::Create(tmpl.get()), nullptr);  // no scene at all: logged, none
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}
