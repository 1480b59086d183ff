/*
 * Checks loading templates from the fixture directory, copying them into scenes, and the cache and
 * path rules around them. Loading builds a prototype tree whose components are configured but
 * never woken; Instantiate copies that tree into a scene and wakes the copy. The component
 * registry and the resource cache are global, so the fixture registers the types before anything
 * loads and clears the resources after each test.
 */
#include "engine/scene/Resources.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ShapeRenderer.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Holds a pointer into its own template tree; copies must point into the copy.
class Pointer : public ComponentOf<Pointer> {
 public:
  SceneObject* target = nullptr;
  int awakened = 0;
  // Keeps the name only. Looking it up is left to Awake, which runs on each copy and so finds the
  // child in that copy's own tree.
  void Configure(const JsonValue& json) override { targetName = json["target"].AsString(); }
  void Awake() override {
    ++awakened;
    if (Transform* t = transform().Find(targetName)) target = &t->sceneObject();
  }
  std::string targetName;
};

class TemplateTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineComponents(ComponentRegistry::Global());
    // The type must be registered under this name before a template that uses it is loaded. SetUp
    // repeats this for every test, so registering again has to be harmless.
    ComponentRegistry::Global().Register<Pointer>("TestPointer");
    Resources::SetRoot(std::string(PEDALOSAUR_TEST_FIXTURES) + "/Resources");
  }
  void TearDown() override { Resources::Clear(); }
};

}  // namespace

TEST_F(TemplateTest, InstancesAreDeepCopiesWokenInTheirScene) {
  auto tmpl = Resources::LoadTemplate("Test/Crate");
  ASSERT_TRUE(tmpl);
  // The prototype itself never wakes.
  EXPECT_EQ(tmpl->root().GetComponent<Pointer>()->awakened, 0);

  Scene scene;
  SceneObject& a = scene.Instantiate(*tmpl);
  SceneObject& b = scene.Instantiate(*tmpl);
  EXPECT_EQ(a.name(), "Crate");
  EXPECT_EQ(a.tag(), "Spring");
  EXPECT_EQ(a.layer(), 16);
  ASSERT_EQ(a.transform().childCount(), 2u);
  EXPECT_NEAR(a.transform().GetChild(0)->localPosition().y, 0.5f, 1e-6f);

  auto* shape = a.transform().Find("Lid")->sceneObject().GetComponent<ShapeRenderer>();
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->shape, ShapeKind::RoundedBox);
  EXPECT_NEAR(shape->color.r, 1.0f, 1e-6f);

  Pointer* pa = a.GetComponent<Pointer>();
  // Exactly one wake for each copy; the count is not shared with the template or the other
  // instance.
  EXPECT_EQ(pa->awakened, 1);
  EXPECT_EQ(pa->target, &a.transform().Find("Lid")->sceneObject());
  EXPECT_NE(pa->target, b.GetComponent<Pointer>()->target);

  // Changing one copy leaves the other and the template alone.
  a.transform().Find("Lid")->SetLocalPosition({9, 9, 9});
  EXPECT_NEAR(b.transform().Find("Lid")->localPosition().x, 0.0f, 1e-6f);

  // The inactive child stays inactive in the copy.
  EXPECT_FALSE(a.transform().Find("Hidden")->sceneObject().activeInHierarchy());
}

TEST_F(TemplateTest, NestedTemplatesAndOverrides) {
  auto tmpl = Resources::LoadTemplate("Test/Stack");
  ASSERT_TRUE(tmpl);
  const SceneObject& root = tmpl->root();
  ASSERT_EQ(root.transform().childCount(), 1u);
  const SceneObject& inner = root.transform().GetChild(0)->sceneObject();
  EXPECT_EQ(inner.name(), "TopCrate");            // overridden
  EXPECT_EQ(inner.transform().childCount(), 2u);  // from the nested template
  EXPECT_NEAR(inner.transform().localPosition().y, 1.0f, 1e-6f);
}

TEST_F(TemplateTest, BadContentIsLoggedNotFatal) {
  CapturingLogSink log;
  EXPECT_EQ(Resources::LoadTemplate("Test/Missing"), nullptr);
  // The failure is remembered: the second call gives null again without logging another error.
  EXPECT_EQ(Resources::LoadTemplate("Test/Missing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // once per path

  EXPECT_EQ(Resources::LoadTemplate("Test/Broken"), nullptr);
  auto odd = Resources::LoadTemplate("Test/UnknownComponent");
  // An unknown component or shape costs only a warning. The rest of the template loads, and the
  // renderer with the unknown shape is kept.
  ASSERT_TRUE(odd);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown component type \"NoSuchThing\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown shape \"blob\""));
  EXPECT_TRUE(odd->root().GetComponent<ShapeRenderer>());

  // A template that includes itself stops instead of recursing forever.
  EXPECT_TRUE(Resources::LoadTemplate("Test/Loop"));
}

TEST_F(TemplateTest, ResourcePathsStayInsideTheRoot) {
  CapturingLogSink log;
  for (const char* bad :
       {"../secret", "/etc/passwd", "Test/../../x", "a\\b", "", "Test//Crate", "./Test/Crate"}) {
    EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
    EXPECT_FALSE(Resources::LoadText(bad)) << bad;
  }
  EXPECT_TRUE(Resources::IsSafePath("JSON/LevelData/ServerData_tiles"));
}

TEST_F(TemplateTest, UnusedTemplatesAreUnloaded) {
  auto held = Resources::LoadTemplate("Test/Crate");
  // The result is dropped, so nothing outside the cache holds this template and it can be
  // unloaded.
  Resources::LoadTemplate("Test/Stack");
  EXPECT_GE(Resources::CachedCount(), 2u);
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 1u);
  // The same pointer comes back, so the held template stayed in the cache and was not loaded a
  // second time.
  EXPECT_EQ(Resources::LoadTemplate("Test/Crate"), held);
}
