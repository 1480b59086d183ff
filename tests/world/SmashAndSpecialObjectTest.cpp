#include "engine/base/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "tests/world/WorldFixture.hpp"
#include "track/GameManager.hpp"
#include "track/stCell.hpp"
#include "world/BillboardPlane.hpp"
#include "world/SmashObstacle.hpp"
#include "world/SpecialObjectWall.hpp"
#include "world/TrkBreakableObject.hpp"
#include "world/TrkObstacle.hpp"

#include <vector>

using engine::BoxCollider;
using engine::SceneObject;
using engine::Vector3;

namespace {

class SmashAndSpecialObjectTest : public WorldFixture {};

// Reports the states in list order, so a result can be read against the Ignore index. A null
// entry, left by a name that was not found, counts as off instead of being dereferenced.
std::vector<bool> Enabled(const SmashObstacle& smash) {
  std::vector<bool> out;
  for (const BoxCollider* c : smash.boxColliders) out.push_back(c && c->enabled());
  return out;
}

}  // namespace

TEST_F(SmashAndSpecialObjectTest, ASmashKeepsOnlyTheIgnoredColliderAndThePoolGetsItBackWhole) {
  const auto can = MakeTemplate(R"({"name": "Can",
    "components": [{"type": "SmashObstacle", "boxColliders": ["A", "B", "C"], "Ignore": 1}],
    "children": [{"name": "A", "position": [-3, 0, 0], "components": [{"type": "BoxCollider"}]},
                 {"name": "B", "components": [{"type": "BoxCollider"}]},
                 {"name": "C", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]}]})");
  KitManagedObject* mesh = PoolingManager::Create(can);
  auto* smash = mesh->sceneObject().GetComponent<SmashObstacle>();
  ASSERT_TRUE(smash);
  ASSERT_EQ(smash->boxColliders.size(), 3u);
  // The template lists names; each copy must resolve them to colliders on its own children and
  // keep their order.
  EXPECT_EQ(&smash->boxColliders[2]->sceneObject(), &mesh->transform().Find("C")->sceneObject());

  smash->OnHit(true);
  EXPECT_TRUE(smash->beenHit);
  // Ignore is 1, so the middle entry B stays on while the hit switches off A and C.
  EXPECT_EQ(Enabled(*smash), (std::vector<bool>{false, true, false}));
  // Off means out of the rider's collision queries too.
  EXPECT_FALSE(engine::Physics::CheckSphere(scene, Vector3(-3, 0, 0), 0.01f));
  EXPECT_TRUE(engine::Physics::CheckSphere(scene, Vector3(0, 0, 0), 0.01f));

  // No reset is called here: the trip through Recycle and Create alone has to clear beenHit and
  // switch the colliders on again.
  PoolingManager::Recycle(mesh);
  ASSERT_EQ(PoolingManager::Create(can), mesh);
  EXPECT_FALSE(smash->beenHit);
  EXPECT_EQ(Enabled(*smash), (std::vector<bool>{true, true, true}));
}

TEST_F(SmashAndSpecialObjectTest, AMissingSmashColliderKeepsItsPlaceInTheList) {
  engine::CapturingLogSink log;
  const auto can = MakeTemplate(R"({"name": "Can",
    "components": [{"type": "SmashObstacle", "boxColliders": ["A", "Nope", "C"], "Ignore": 2}],
    "children": [{"name": "A", "components": [{"type": "BoxCollider"}]},
                 {"name": "C", "components": [{"type": "BoxCollider"}]}]})");
  auto* smash = PoolingManager::Create(can)->sceneObject().GetComponent<SmashObstacle>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Nope\""));
  smash->OnHit(true);
  // Ignore is 2, which means C. The missing name fills slot 1 as a null and reads as false; had
  // the list closed up, C would be at index 1 and the hit would switch it off too.
  EXPECT_EQ(Enabled(*smash), (std::vector<bool>{false, false, true}));
}

TEST_F(SmashAndSpecialObjectTest, BreakablePartsReturnToTheirFirstPose) {
  const auto model = MakeTemplate(R"({"name": "Fence", "children": [
    {"name": "Plank", "position": [1, 2, 3], "rotation": [0, -90, 0],
     "components": [{"type": "TrkBreakableObject"}]}]})");
  KitManagedObject* mesh = PoolingManager::Create(model, Vector3(0, 0, 40));
  auto* plank = mesh->transform().Find("Plank")->sceneObject().GetComponent<TrkBreakableObject>();
  ASSERT_TRUE(plank);
  plank->ResetPosition();
  // The template's -90 degrees is read back as 270, so the expected angle lies in the range from 0
  // to 360.
  EXPECT_NEAR(plank->initialRotation().y, 270.0f, 1e-3f);
  // Position is in world space: the model's z of 40 plus the plank's own 3 gives 43.
  EXPECT_NEAR(glm::distance(plank->Position(), Vector3(1, 2, 43)), 0.0f, 1e-5f);

  // Knocked about, then the model goes back to the pool and onto another cell.
  plank->transform().SetLocalPosition(Vector3(5, -1, 0));
  plank->transform().SetLocalEulerAngles(Vector3(80, 10, 30));
  plank->IsActive = false;
  PoolingManager::Recycle(mesh);
  ASSERT_EQ(PoolingManager::Create(model, Vector3(0, 0, 80)), mesh);
  plank->ResetPosition();
  EXPECT_TRUE(plank->IsActive);
  // Compared in local space, because the model now stands at z 80: going back to the old world
  // position would leave the plank 40 short of its place.
  EXPECT_NEAR(glm::distance(plank->transform().localPosition(), Vector3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(plank->transform().localEulerAngles(), Vector3(0, 270, 0)), 0.0f, 1e-3f);
}

TEST_F(SmashAndSpecialObjectTest, SpecialWallStaysPutClearsTheTrackBeyondAndGoesAway) {
  SceneObject& managerObj = scene.CreateObject("GameManager");
  auto& manager = managerObj.AddComponent<GameManager>();
  manager.SetEnabled(false);  // its run is not under test; RemoveObstaclesPastSpecial is
  ASSERT_EQ(GameManager::Instance(), &manager);

  const auto block = MakeTemplate(R"({"name": "Block"})");
  const auto model = MakeTemplate(R"({"name": "CellModel"})");
  manager.m_cells.push_back(
      std::make_unique<stCell>(Vector3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr));
  stCell& cell = *manager.m_cells.back();
  cell.SetCellModel(PoolingManager::Create(model, cell.CellPosition));

  SceneObject& wall = scene.CreateObject("SpecialWall");
  auto& special = wall.AddComponent<SpecialObjectWall>();
  special.SetTrack(&manager);
  wall.transform().SetParent(&cell.CellModel()->transform(), false);
  wall.transform().SetLocalPosition(Vector3(0, 0, 59.985f));
  const float wallZ = wall.transform().position().z;

  // One obstacle 10 beyond the wall, one 1 before it.
  TrkObstacleDefinition beyond, before;
  beyond.PositionNodes = {Vector3(0, 0, wallZ + 10.0f - 40.0f)};
  before.PositionNodes = {Vector3(0, 0, wallZ - 1.0f - 40.0f)};
  cell.m_ObstacleList.push_back(cell.NewObstacle(PoolingManager::Create(block), beyond));
  cell.m_ObstacleList.push_back(cell.NewObstacle(PoolingManager::Create(block), before));
  KitManagedObject* beyondMesh = cell.m_ObstacleList[0]->ObjectMesh;

  special.StartSpecialObject();
  EXPECT_EQ(wall.transform().parent(), nullptr);
  EXPECT_NEAR(wall.transform().position().z, wallZ, 1e-4f);

  // Put back under the model, it is taken out again at the frame's end...
  wall.transform().SetParent(&cell.CellModel()->transform());
  Frames(1);
  EXPECT_EQ(wall.transform().parent(), nullptr);

  Frames(28);  // 29 frames: under half a second
  EXPECT_EQ(cell.m_ObstacleList.size(), 2u);
  Frames(2);
  ASSERT_EQ(cell.m_ObstacleList.size(), 1u);
  EXPECT_EQ(cell.m_ObstacleList[0]->ObstacleDefinition, &before);
  EXPECT_FALSE(beyondMesh->activeInScene());

  // ...until about 1.25 s have passed.
  Frames(49);  // 80 frames
  wall.transform().SetParent(&cell.CellModel()->transform());
  Frames(1);
  EXPECT_EQ(wall.transform().parent(), &cell.CellModel()->transform());

  Frames(97);  // 178 frames: under 3 s
  EXPECT_TRUE(wall.activeSelf());
  Frames(4);
  EXPECT_FALSE(wall.activeSelf());
}

TEST_F(SmashAndSpecialObjectTest, BillboardsFaceTheCameraThenTipTheirPlane) {
  // The camera must exist under this name before a billboard is added, since CameraTransform is
  // expected to be set right after AddComponent, before a frame has run.
  SceneObject& camera = scene.CreateObject(BillboardPlane::MainCameraName);
  camera.transform().SetPosition(Vector3(0, 2, -10));
  for (const bool rotated : {true, false}) {
    SCOPED_TRACE(rotated);
    SceneObject& sprite = scene.CreateObject("Sprite");
    sprite.transform().SetPosition(Vector3(3, 0, 5));
    auto& billboard = sprite.AddComponent<BillboardPlane>();
    billboard.rotated = rotated;
    ASSERT_EQ(billboard.CameraTransform, &camera.transform());
    Frames(1);
    const Vector3 toCamera = glm::normalize(camera.transform().position() - sprite.transform().position());
    const engine::Transform& t = sprite.transform();
    if (rotated) {
      // Turned about its own x: the plane's normal (up) now looks at the camera.
      EXPECT_NEAR(glm::dot(t.up(), toCamera), 1.0f, 1e-4f);
    } else {
      // Turned about its own z: still looking at the camera, its right side now up.
      EXPECT_NEAR(glm::dot(t.forward(), toCamera), 1.0f, 1e-4f);
      // The camera is 2 above the sprite and about 15.3 away along the ground, so the line of
      // sight is tilted and the right side can reach only about 0.99 of straight up. That is why
      // this is a lower bound and not an equality.
      EXPECT_GT(glm::dot(t.right(), Vector3(0, 1, 0)), 0.9f);
    }
    scene.Destroy(sprite);
  }
}
