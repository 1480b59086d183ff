/*
 * Checks ray, sphere and bounds queries on box colliders against distances and normals worked out
 * by hand. Tests place boxes in a scene through AddBox, then ask Physics::Raycast, CheckSphere or
 * OverlapSphere, which take the scene itself and need no separate update step. Many tests query,
 * change a transform, size, layer or enabled flag, and query again, so they also pin down that a
 * query sees the scene as it stands at that moment. Expected numbers follow from a box reaching
 * half its size to each side of its centre.
 */
#include "engine/physics/Physics.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Template.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Absolute tolerance in world units. It leaves room for float rounding at the distances used here,
// yet is far smaller than the 0.1 by which the nearest expected values differ.
constexpr float kTol = 1e-4f;

class PhysicsTest : public testing::Test {
 protected:
  // With the default size a box reaches 0.5 from its position, so one at z = 5 is met at z = 4.5
  // by a ray along +z. The position is local to the parent when one is given. The returned
  // reference lets a test go on to change the collider or its object.
  BoxCollider& AddBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1.0f),
                      Transform* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    BoxCollider& c = o.AddComponent<BoxCollider>();
    c.SetSize(size);
    return c;
  }

  // Name of the object the ray hits first, or "" for none.
  std::string FirstHit(const Vector3& origin, const Vector3& direction, float maxDistance = 100.0f,
                       int mask = Physics::DefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Collide) {
    // The hit is read only after Raycast has answered true. A miss comes back as an empty string,
    // so each box a test looks for needs a name that is not empty.
    RaycastHit hit;
    if (!Physics::Raycast(scene, origin, direction, maxDistance, &hit, mask, triggers)) return "";
    return hit.sceneObject->name();
  }

  // googletest builds a new fixture for each test, so every test starts with an empty scene.
  Scene scene;
};

// Unit length, so a hit distance along it is simply the difference in z.
const Vector3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace

TEST_F(PhysicsTest, RaycastAnswersTheNearestHit) {
  // Registered out of order along z, and spread over several buckets.
  AddBox("far", {0.0f, 0.0f, 30.0f});
  // The tag is set on the box that the last lines of this test hit, where it is read back through
  // the hit.
  AddBox("near", {0.0f, 0.0f, 5.0f}).sceneObject().SetTag("Obstacle");
  AddBox("mid", {0.0f, 0.0f, 10.0f});
  AddBox("beside", {3.0f, 0.0f, 2.0f});
  // Spans y from -2.5 to -1.5 and z from 0 to 40, so rays travelling along z at y = 0 pass above
  // it. Only a ray pointing down can reach it, and only where no small box is in the way.
  AddBox("long", {0.0f, -2.0f, 20.0f}, {1.0f, 1.0f, 40.0f});

  struct Case {
    Vector3 origin, direction;
    float maxDistance;
    const char* hit;
    float distance;
  };
  // Each distance runs from the origin to the first face met. From z = 40 looking back, "far" ends
  // at z = 30.5, which gives 9.5. From y = 5 looking down at z = 33, the long box has its top at y
  // = -1.5, which gives 6.5. The limits 4.5 and 4.4 lie on either side of the face of "near".
  const Case cases[] = {
      {{0, 0, 0}, kForward, 100, "near", 4.5f},
      {{0, 0, 0}, {0, 0, 10}, 100, "near", 4.5f},  // direction need not be unit length
      {{0, 0, 0}, kForward, 4.5f, "near", 4.5f},   // reaching exactly counts
      {{0, 0, 0}, kForward, 4.4f, "", 0},
      {{0, 0, 7}, kForward, 100, "mid", 2.5f},
      {{0, 0, 40}, -kForward, 100, "far", 9.5f},
      {{0, 0, 12}, -kForward, 100, "mid", 1.5f},
      {{0, 0, 0}, {1, 0, 0}, 100, "", 0},
      {{3, 0, -5}, kForward, 100, "beside", 6.5f},
      {{0, 5, 33}, {0, -1, 0}, 100, "long", 6.5f},  // past the last small box, the long one is left
      {{0, 5, 10}, {0, -1, 0}, 100, "mid", 4.5f},
      {{0, 0, 0}, {0, 0, 0}, 100, "", 0},  // no direction, no hit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.origin.x << ", " << c.origin.y << ", " << c.origin.z
                                    << ") along (" << c.direction.x << ", " << c.direction.y << ", "
                                    << c.direction.z << ")");
    RaycastHit hit;
    const bool found = Physics::Raycast(scene, c.origin, c.direction, c.maxDistance, &hit);
    // Fatal on purpose: the checks below follow pointers in the hit, which mean something only
    // when the expected object was found.
    ASSERT_EQ(found ? hit.sceneObject->name() : "", c.hit);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    // Distance is in world units and not in multiples of the direction: with direction (0, 0, 10)
    // the answer is still 4.5, not 0.45. The row with a zero direction never gets here, since
    // normalizing it would divide by zero.
    const Vector3 expected = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit.point, expected), 0.0f, kTol);
    EXPECT_EQ(hit.transform, &hit.sceneObject->transform());
    EXPECT_EQ(hit.collider, hit.sceneObject->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.tag(), hit.sceneObject->tag());
    // The hit argument is optional. With a null pointer the call must still give the same yes or
    // no.
    EXPECT_TRUE(Physics::Raycast(scene, c.origin, c.direction, c.maxDistance, nullptr));
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene, {0, 0, 0}, kForward, 100, &hit));
  EXPECT_EQ(hit.tag(), "Obstacle");
}

TEST_F(PhysicsTest, RayFromInsideABoxDoesNotHitIt) {
  // Reaches from -1 to 1 on each axis, so the ray from z = 0.5 starts inside it and crosses only
  // its far wall on the way out. That wall must not count, and must not hide "ahead" either.
  AddBox("around", {0.0f, 0.0f, 0.0f}, Vector3(2.0f));
  EXPECT_EQ(FirstHit({0.0f, 0.0f, 0.5f}, kForward), "");
  AddBox("ahead", {0.0f, 0.0f, 5.0f});
  EXPECT_EQ(FirstHit({0.0f, 0.0f, 0.5f}, kForward), "ahead");
  // From outside, the same box is hit.
  EXPECT_EQ(FirstHit({0.0f, 0.0f, -3.0f}, kForward), "around");
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsNeverCount) {
  BoxCollider& nearBox = AddBox("near", {0.0f, 0.0f, 5.0f});
  SceneObject& parent = scene.CreateObject("parent");
  // The parent stays at the origin, so the child's local z of 8 is also its world z. The three
  // boxes stand in line, and each one taken out uncovers the next.
  AddBox("child", {0.0f, 0.0f, 8.0f}, Vector3(1.0f), &parent.transform());
  AddBox("far", {0.0f, 0.0f, 12.0f});
  const Vector3 atNear{0.0f, 0.0f, 5.0f};
  ASSERT_EQ(FirstHit({}, kForward), "near");

  // Every change is checked with both a ray and a sphere where it matters, as both kinds of query
  // have to leave the collider out. Enabling it again must bring it back.
  nearBox.SetEnabled(false);
  EXPECT_EQ(FirstHit({}, kForward), "child");
  EXPECT_FALSE(Physics::CheckSphere(scene, atNear, 0.2f));
  nearBox.SetEnabled(true);
  EXPECT_EQ(FirstHit({}, kForward), "near");
  EXPECT_TRUE(Physics::CheckSphere(scene, atNear, 0.2f));

  nearBox.sceneObject().SetActive(false);
  EXPECT_EQ(FirstHit({}, kForward), "child");
  EXPECT_FALSE(Physics::CheckSphere(scene, atNear, 0.2f));
  parent.SetActive(false);  // the child goes with its parent
  EXPECT_EQ(FirstHit({}, kForward), "far");

  // The parent is made active again first, so that the child's absence afterwards is due to the
  // destruction and not to the earlier inactive state.
  parent.SetActive(true);
  scene.Destroy(parent);
  scene.EndFrame();
  EXPECT_EQ(FirstHit({}, kForward), "far");
  // The one left is "far". The child went with its parent, and "near" still exists but is
  // inactive, so it is not counted.
  EXPECT_EQ(Physics::World(scene).colliderCount(), 1u);
}

TEST_F(PhysicsTest, LayerMasksSelectLayers) {
  AddBox("default", {0.0f, 0.0f, 5.0f});
  AddBox("eight", {0.0f, 0.0f, 10.0f}).sceneObject().SetLayer(8);
  AddBox("ignored", {0.0f, 0.0f, 15.0f}).sceneObject().SetLayer(Physics::IgnoreRaycastLayer);

  struct Case {
    int mask;
    const char* hit;
  };
  // Bit n of a mask selects layer n, and a new object is on layer 0. Clearing bits 0 and 8 rules
  // out the first two boxes, so only "ignored" could be hit: AllLayers finds it,
  // DefaultRaycastLayers does not. A mask of 0 selects nothing.
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, "default"},           {1 << 8, "eight"},
      {Physics::DefaultRaycastLayers & ~1 & ~(1 << 8), ""},  // the default leaves layer 2 out
      {Physics::AllLayers & ~1 & ~(1 << 8), "ignored"},     {0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstHit({}, kForward, 100.0f, c.mask), c.hit) << "mask " << c.mask;
  }
  // The only box near this point is on layer 8, so mask 1, which is layer 0 alone, finds nothing
  // there.
  EXPECT_FALSE(Physics::CheckSphere(scene, {0.0f, 0.0f, 10.0f}, 0.2f, 1));
  EXPECT_TRUE(Physics::CheckSphere(scene, {0.0f, 0.0f, 10.0f}, 0.2f, 1 << 8));

  // A layer changed after the world last looked is seen at once.
  scene.Find("default")->SetLayer(8);
  // Under this same mask the answer was "eight" a moment ago. "default" stands nearer at z = 5, so
  // it takes over as soon as its layer matches.
  EXPECT_EQ(FirstHit({}, kForward, 100.0f, 1 << 8), "default");
}

TEST_F(PhysicsTest, TriggersAreSeenUnlessTheQueryIgnoresThem) {
  BoxCollider& trigger = AddBox("trigger", {0.0f, 0.0f, 5.0f});
  trigger.SetTrigger(true);
  AddBox("solid", {0.0f, 0.0f, 10.0f});
  const Vector3 atTrigger{0.0f, 0.0f, 5.0f};
  const int all = Physics::DefaultRaycastLayers;
  EXPECT_EQ(FirstHit({}, kForward, 100.0f, all, QueryTriggers::Collide), "trigger");
  EXPECT_EQ(FirstHit({}, kForward, 100.0f, all, QueryTriggers::Ignore), "solid");
  EXPECT_TRUE(Physics::CheckSphere(scene, atTrigger, 0.2f, all, QueryTriggers::Collide));
  EXPECT_FALSE(Physics::CheckSphere(scene, atTrigger, 0.2f, all, QueryTriggers::Ignore));

  // The same Ignore query that passed through this box to "solid" must now stop at it.
  trigger.SetTrigger(false);
  EXPECT_EQ(FirstHit({}, kForward, 100.0f, all, QueryTriggers::Ignore), "trigger");
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesGiveExactPointsAndNormals) {
  // Each row gives the parent's pose, the box's own pose, the collider's centre and size, the ray,
  // and the expected answer. Scale and size are written out in every row, as an empty {} would
  // make them zero and leave no box.
  struct Case {
    const char* what;
    Vector3 parentPosition, parentEuler;
    Vector3 position, euler, scale;
    Vector3 center, size;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
  };
  // Serves twice for a unit box turned 45 degrees: it is half the diagonal, so how far the edge
  // sticks out along z, and also each component of a slanted face's normal.
  const float s = std::sqrt(0.5f);
  // The turned box has its surface at |x| + |z| = s, so at x = 0.2 the ray meets it at z = -(s -
  // 0.2). With scale 4 along z, centre 1 and size 0.5 become centre 4 and size 2, a box from 3 to
  // 5, hence 13 from z = -10. The turned parent puts the box at x = 12, reaching to 13.5, hence
  // 6.5 from 20. The mirrored box spans z from 2 to 4, and its normal must still face the ray.
  const Case cases[] = {
      {"turned 45 degrees about y, ray meets a slanted face",
       {},
       {},
       {},
       {0, 45, 0},
       Vector3(1),
       {},
       Vector3(1),
       {0.2f, 0, -5},
       kForward,
       5.0f - (s - 0.2f),
       {s, 0, -s}},
      {"uneven scale stretches centre and size",
       {},
       {},
       {},
       {},
       {2, 1, 4},
       {0, 0, 1},
       {1, 1, 0.5f},
       {0, 0, -10},
       kForward,
       13.0f,
       {0, 0, -1}},
      {"uneven scale, side face",
       {},
       {},
       {},
       {},
       {2, 1, 4},
       {0, 0, 1},
       {1, 1, 0.5f},
       {5, 0, 4},
       {-1, 0, 0},
       4.0f,
       {1, 0, 0}},
      {"parent turned 90 degrees about y lays the box along x",
       {10, 0, 0},
       {0, 90, 0},
       {0, 0, 2},
       {},
       Vector3(1),
       {},
       {1, 1, 3},
       {20, 0, 0},
       {-1, 0, 0},
       6.5f,
       {1, 0, 0}},
      {"ramp pitched 20 degrees, ray from above",
       {},
       {},
       {},
       {20, 0, 0},
       Vector3(1),
       {},
       {2, 0.2f, 4},
       {0, 5, 0},
       {0, -1, 0},
       5.0f - 0.1f / std::cos(20.0f * math::Deg2Rad),
       {0, std::cos(20.0f * math::Deg2Rad), std::sin(20.0f * math::Deg2Rad)}},
      {"mirrored by a negative scale",
       {},
       {},
       {0, 0, 3},
       {},
       {1, 1, -2},
       {},
       Vector3(1),
       {0, 0, -5},
       kForward,
       7.0f,
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A scene for each row keeps the boxes of earlier rows out of the ray's way.
    Scene local;
    SceneObject& parent = local.CreateObject("parent");
    parent.transform().SetLocalPosition(c.parentPosition);
    parent.transform().SetLocalEulerAngles(c.parentEuler);
    SceneObject& o = local.CreateObject("box", &parent.transform());
    o.transform().SetLocalPosition(c.position);
    o.transform().SetLocalEulerAngles(c.euler);
    o.transform().SetLocalScale(c.scale);
    BoxCollider& collider = o.AddComponent<BoxCollider>();
    collider.SetCenter(c.center);
    collider.SetSize(c.size);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(local, c.origin, c.direction, 100.0f, &hit));
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    // Each direction in the table has unit length, so it can be scaled by the distance as it is.
    EXPECT_NEAR(glm::distance(hit.point, c.origin + c.direction * c.distance), 0.0f, kTol);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, kTol);
  }
}

TEST_F(PhysicsTest, ACollidersShapeFollowsItsTransformAndSize) {
  SceneObject& cell = scene.CreateObject("cell");
  BoxCollider& box = AddBox("box", {0.0f, 0.0f, 10.0f}, Vector3(1.0f), &cell.transform());
  RaycastHit hit;
  // Gives -1 for a miss, so a negative result below means the ray met nothing. The x argument
  // moves the ray sideways: at 0.9 it passes a box that reaches only to 0.5, until that box is
  // moved to x = 0.8.
  auto distance = [&](float x = 0.0f) {
    return Physics::Raycast(scene, {x, 0.0f, 0.0f}, kForward, 1000.0f, &hit) ? hit.distance : -1.0f;
  };
  ASSERT_NEAR(distance(), 9.5f, kTol);
  ASSERT_LT(distance(0.9f), 0.0f);

  // Nudges that keep it in the same stretch of track.
  box.transform().SetLocalPosition({0.0f, 0.0f, 10.2f});
  EXPECT_NEAR(distance(), 9.7f, kTol);
  box.transform().SetLocalPosition({0.8f, 0.0f, 10.2f});
  EXPECT_NEAR(distance(0.9f), 9.7f, kTol);

  box.transform().SetLocalPosition({0.0f, 0.0f, 60.0f});  // far along the track
  EXPECT_NEAR(distance(), 59.5f, kTol);
  // Nothing may remain where the box used to be: an entry left at the old place would be found
  // here.
  EXPECT_FALSE(Physics::CheckSphere(scene, {0.0f, 0.0f, 10.0f}, 1.0f));
  cell.transform().SetLocalPosition({0.0f, 0.0f, -20.0f});  // the parent carries it back
  EXPECT_NEAR(distance(), 39.5f, kTol);
  box.transform().SetLocalPosition({3.0f, 0.0f, 60.0f});  // out of the ray's way
  EXPECT_LT(distance(), 0.0f);
  box.transform().SetLocalPosition({0.0f, 0.0f, 60.0f});
  EXPECT_NEAR(distance(), 39.5f, kTol);
  // The box's centre is at world z = 40 by now, 60 less the parent's 20. Size 3 brings the near
  // face to 38.5, and moving the collider's centre by 1 then takes it back to 39.5.
  box.SetSize({1.0f, 1.0f, 3.0f});
  EXPECT_NEAR(distance(), 38.5f, kTol);
  box.SetCenter({0.0f, 0.0f, 1.0f});
  EXPECT_NEAR(distance(), 39.5f, kTol);

  // Many moving at once, each far from where it was.
  std::vector<BoxCollider*> row;
  for (int i = 0; i < 40; ++i) {
    row.push_back(&AddBox("row", {5.0f, 0.0f, 2.0f * static_cast<float>(i)}));
  }
  // This query makes the world take in the row at its old places, so that the moves below are
  // changes to shapes it already knows.
  ASSERT_TRUE(Physics::Raycast(scene, {5.0f, 0.0f, -1.0f}, kForward, 1000.0f, &hit));
  for (int i = 0; i < 40; ++i) {
    row[static_cast<std::size_t>(i)]->transform().SetLocalPosition(
        {5.0f, 0.0f, 300.0f - 5.0f * static_cast<float>(i)});
  }
  for (int i = 0; i < 40; ++i) {
    const float z = 300.0f - 5.0f * static_cast<float>(i);
    // Starts 2 before the box's centre, which is past the neighbour 5 units back, so the first
    // face met is this box's own, 1.5 ahead.
    ASSERT_TRUE(Physics::Raycast(scene, {5.0f, 0.0f, z - 2.0f}, kForward, 1000.0f, &hit));
    EXPECT_EQ(hit.collider, row[static_cast<std::size_t>(i)]);
    EXPECT_NEAR(hit.distance, 1.5f, kTol);
  }
}

TEST_F(PhysicsTest, CheckSphereIsExactAtARotatedCorner) {
  SceneObject& o = scene.CreateObject("box");
  o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  o.transform().SetLocalEulerAngles({30.0f, 45.0f, 10.0f});
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.SetSize(Vector3(2.0f));
  // Beyond a corner along its diagonal, the corner itself is the nearest point.
  const Vector3 corner = o.transform().TransformPoint(Vector3(1.0f));
  // The collider's centre is left at zero, so the transform's position is the middle of the box
  // and this direction runs along its diagonal.
  const Vector3 out = glm::normalize(corner - o.transform().position());
  const float radius = 0.5f;
  const float eps = 1e-3f;
  EXPECT_TRUE(Physics::CheckSphere(scene, corner + out * (radius - eps), radius));
  EXPECT_FALSE(Physics::CheckSphere(scene, corner + out * (radius + eps), radius));
  // The sphere outside still reaches the world box around the rotated one,
  // so only the exact test tells it apart.
  const Bounds b = box.bounds();
  const Vector3 outside = corner + out * (radius + eps);
  // Clamping a point to the bounds gives the nearest point of the world box. It lies within the
  // radius, so a test against the bounds alone would wrongly report an overlap.
  EXPECT_LT(glm::distance(outside, glm::clamp(outside, b.min(), b.max())), radius);

  BoxCollider* found[2] = {};
  EXPECT_EQ(Physics::OverlapSphere(scene, corner + out * (radius - eps), radius, found, 2), 1);
  EXPECT_EQ(found[0], &box);
  EXPECT_EQ(Physics::OverlapSphere(scene, corner + out * (radius + eps), radius, found, 2), 0);
}

TEST_F(PhysicsTest, OverlapSphereFillsOnlyTheCallersBuffer) {
  for (int i = 0; i < 5; ++i) AddBox("b", {0.0f, 0.0f, static_cast<float>(i)}, Vector3(0.5f));
  BoxCollider sentinel;
  // The sphere touches all five boxes but the call is told of three slots. The fourth holds a
  // marker that must survive, and the answer is the number written, not the number touched.
  BoxCollider* found[4] = {nullptr, nullptr, nullptr, &sentinel};
  EXPECT_EQ(Physics::OverlapSphere(scene, {0.0f, 0.0f, 2.0f}, 10.0f, found, 3), 3);
  EXPECT_EQ(found[3], &sentinel);
  // The boxes reach 0.25 from their centres, so the neighbours of the one at z = 2 begin 0.75
  // away, beyond a radius of 0.3.
  EXPECT_EQ(Physics::OverlapSphere(scene, {0.0f, 0.0f, 2.0f}, 0.3f, found, 3), 1);
  EXPECT_EQ(found[0]->transform().position().z, 2.0f);
}

TEST_F(PhysicsTest, BoundsOfARotatedBox) {
  SceneObject& o = scene.CreateObject("box");
  o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  BoxCollider& box = o.AddComponent<BoxCollider>();
  box.SetSize({2.0f, 1.0f, 4.0f});
  box.SetCenter({0.0f, 0.0f, 1.0f});

  // A quarter turn about y carries local z onto world x: the centre offset of 1 moves x from 1 to
  // 2, and the half sizes 1 and 2 change places.
  o.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  Bounds b = box.bounds();
  EXPECT_NEAR(glm::distance(b.center, Vector3(2.0f, 2.0f, 3.0f)), 0.0f, kTol);
  EXPECT_NEAR(glm::distance(b.extents, Vector3(2.0f, 0.5f, 1.0f)), 0.0f, kTol);

  o.transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
  b = box.bounds();
  const float e = 3.0f * std::sqrt(0.5f);  // (1 + 2) / sqrt(2) along x and z
  EXPECT_NEAR(glm::distance(b.extents, Vector3(e, 0.5f, e)), 0.0f, kTol);
  EXPECT_NEAR(glm::distance(b.max(), b.center + b.extents), 0.0f, kTol);
  EXPECT_TRUE(b.Contains(b.center + b.extents * 0.99f));
  EXPECT_FALSE(b.Contains(b.center + b.extents * 1.01f));
}

TEST_F(PhysicsTest, TemplateCollidersAreConfiguredAndEachCopyJoinsTheWorld) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  const auto json = JsonValue::Parse(R"({
    "name": "Bench", "position": [0, 0, 0],
    "components": [ { "type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 0.5],
                      "trigger": true } ] })");
  ASSERT_TRUE(json);
  auto tmpl = Template::FromJson(*json, "Test/Bench", registry);
  ASSERT_TRUE(tmpl);
  const BoxCollider* proto = tmpl->root().GetComponent<BoxCollider>();
  ASSERT_NE(proto, nullptr);
  EXPECT_EQ(proto->size(), Vector3(2.0f, 1.0f, 0.5f));
  EXPECT_EQ(proto->center(), Vector3(0.0f, 0.5f, 0.0f));
  EXPECT_TRUE(proto->isTrigger());

  // The scene's count must come to 2 below, so the collider inside the template itself does not
  // join the world.
  SceneObject& first = scene.Instantiate(*tmpl);
  first.transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
  // A copy of a live collider must join on its own, not inherit the original's place.
  SceneObject& second = scene.Instantiate(first);
  second.transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  EXPECT_EQ(Physics::World(scene).colliderCount(), 2u);
  RaycastHit hit;
  // The ray runs at y = 0.5 because the collider's centre is raised by that much. The depth of 0.5
  // puts the face of the first copy at z = 4.75. Both copies are triggers, so a query with no
  // trigger argument must see them.
  ASSERT_TRUE(Physics::Raycast(scene, {0.0f, 0.5f, 0.0f}, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.sceneObject, &first);
  EXPECT_NEAR(hit.distance, 4.75f, kTol);
  // With the first copy inactive the second must still be found, which shows that it has a place
  // of its own.
  first.SetActive(false);
  ASSERT_TRUE(Physics::Raycast(scene, {0.0f, 0.5f, 0.0f}, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.sceneObject, &second);
}
