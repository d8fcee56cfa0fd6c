/*
 * Turns a small fixture stage into prefabs, instantiates them in the test engine's scene and
 * checks names, tags, layers, transforms and references against the template data. TinyStage
 * supplies the template, StageAsset derives an environment, a setup and separate movable-object
 * prefabs from it, and the tests find the resulting entities by path. Two tests carry the
 * environment on into navigation. The library tests load whole asset folders instead, to check how
 * missions pick stages and how a bad reference is reported.
 */
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "game/core/Layers.h"
#include "game/level/Bridge.h"
#include "game/level/Bush.h"
#include "game/level/EnvironmentSetup.h"
#include "game/level/MoveableObject.h"
#include "game/level/StageFile.h"
#include "game/level/StageGeneration.h"
#include "game/level/StageLibrary.h"
#include "game/level/StageNavigation.h"
#include "game/level/StageSetup.h"
#include "game/level/StageSurfaces.h"
#include "game/level/StageValidator.h"
#include "game/level/TreeSetup.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hb {
namespace {

// The tests look this door up as Doors/Door0, so they count on the fixture file having no doors of
// its own. The hinge anchor is a world position one unit along z from the door, and the yaw of 90
// makes that offset differ from the one in the door's local axes.
StageTemplate TinyStage() {
  StageTemplate stage = LoadStageTemplate(std::filesystem::path(HUSHBLADE_FIXTURES_DIR) / "tiny_stage.json");
  DoorData door;
  door.position = {0, 0, 14};
  door.yaw = 90;
  door.hingeAnchor = {0, 1.2f, 15};
  door.limitMin = -80;
  door.limitMax = 80;
  stage.environment.doors.push_back(door);
  RegenerateStage(stage);
  return stage;
}

// Bounds the distance between the points, so the error of all three axes together stays under
// 1e-4. A failure is reported at this line, so the label has to tell which check it was.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_LT(glm::length(actual - expected), 1e-4f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

using StagePrefabs = test::EngineTest;

TEST_F(StagePrefabs, TheEnvironmentHoldsEveryPieceTaggedAndOnItsLayer) {
  const StageModels models;
  const StageAsset asset(TinyStage(), models);
  const EnvironmentData& data = asset.Data().environment;
  Entity* env = ActiveScene().Instantiate(asset.EnvironmentPrefab());
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env->Name(), "tiny_stage");
  EnvironmentSetup* setup = env->GetComponent<EnvironmentSetup>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->platformTransf.Get(), env->FindChild("Platforms/Platform0"));
  EXPECT_EQ(setup->treeMeshIndex, 1);
  ASSERT_EQ(setup->weaponPlacementTransfs.size(), 1u);
  ExpectNear(setup->weaponPlacementTransfs[0]->GetTransform().Position(), {-2, 0, 3}, "sword");
  ASSERT_TRUE(setup->stageCam);
  ExpectNear(setup->stageCam->GetTransform().Position(), {0, 60, -20}, "stage camera");

  Entity* platform = env->FindChild("Platforms/Platform1");
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(platform->Layer(), Layers::Ground);
  ExpectNear(platform->GetTransform().LossyScale(), {12, 1, 12}, "platform scale");
  // Border walls are children of their platform and keep their world placement.
  const std::vector<BoxData>& borders = data.platforms[1].borderColliders;
  ASSERT_EQ(platform->Children().size(), borders.size());
  const Entity& border = *platform->Children().front();
  EXPECT_EQ(border.Name(), "BorderCollider");
  ExpectNear(border.GetTransform().Position(), borders.front().center, "border wall");
  // The child inherits the platform's scale of 12, 1, 12, so its local scale has to divide that
  // out. A border 12 units long along x needs a local scale of 1 there; with the raw size it would
  // come out 144 long.
  ExpectNear(border.GetTransform().LossyScale(), borders.front().size, "border wall size");

  Entity* wall = env->FindChild("Walls/Wall1");
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->CompareTag("Obstacle"));
  EXPECT_EQ(wall->Layer(), Layers::Obstacle);
  ExpectNear(wall->GetTransform().Position(), {-3, 0.4f, 17}, "low wall");
  Entity* bush = env->FindChild("Bushes/Bush0");
  ASSERT_NE(bush, nullptr);
  EXPECT_TRUE(bush->CompareTag("Bush"));
  ASSERT_NE(bush->GetComponent<BoxCollider>(), nullptr);
  EXPECT_TRUE(bush->GetComponent<BoxCollider>()->isTrigger);
  // Its leaves rustle about the ground when the hero pushes in.
  const Bush* rustle = bush->GetComponent<Bush>();
  ASSERT_NE(rustle, nullptr);
  ASSERT_TRUE(rustle->anim && rustle->meshRenderer);
  EXPECT_TRUE(rustle->anim->HasState("Bush") && rustle->anim->HasState("Idle"));
  ASSERT_NE(bush->FindChild("Leaves"), nullptr);
  EXPECT_EQ(&rustle->meshRenderer->GetEntity(), bush->FindChild("Leaves/Model"));

  Entity* movable = env->FindChild("MoveableWalls/MoveableWall0");
  ASSERT_NE(movable, nullptr);
  EXPECT_TRUE(movable->CompareTag("MoveableWall"));
  EXPECT_EQ(movable->Layer(), 3);
  MoveableObject* object = movable->GetComponent<MoveableObject>();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->collider.Get(), movable->GetComponent<BoxCollider>());
  object->ToggleCollider(false);
  EXPECT_FALSE(movable->GetComponent<BoxCollider>()->Enabled());
  Entity* girl = env->FindChild("Girl");
  ASSERT_NE(girl, nullptr);
  EXPECT_TRUE(girl->CompareTag("Girl"));
  ASSERT_NE(girl->GetComponent<MoveableObject>(), nullptr);

  Entity* door = env->FindChild("Doors/Door0");
  ASSERT_NE(door, nullptr);
  const HingeJoint* hinge = door->GetComponent<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  // The joint's anchor is local to the door and goes through the door's transform before the
  // comparison, while the connected anchor is already in world space. Both must land on the same
  // point, or the hinge would start out pulled apart.
  ExpectNear(door->GetTransform().TransformPoint(hinge->anchor), {0, 1.2f, 15}, "hinge anchor");
  ExpectNear(hinge->connectedAnchor, {0, 1.2f, 15}, "connected anchor");
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(hinge->limits, (JointLimits{-80, 80}));

  ASSERT_TRUE(setup->treeSetup);
  ASSERT_EQ(setup->treeSetup->treeObjs.size(), data.treeSetup.trees.size());
  EXPECT_EQ(setup->treeSetup->treeObjs[0]->Name(), "Tree00");
  // The theming test below relies on trees hanging directly under this entity to tell their
  // renderers from the rest.
  EXPECT_EQ(setup->treeSetup->treeObjs[0]->Parent(), &setup->treeSetup->GetEntity());
}

// The stage reaches navigation two ways, through the entities of an instance and straight from the
// template. Boxes are compared index by index, so both ways must also yield them in the same
// order.
TEST_F(StagePrefabs, NavigationMarkersDescribeTheSameGeometryAsTheTemplateData) {
  const StageModels models;
  const StageAsset asset(TinyStage(), models);
  Entity* env = ActiveScene().Instantiate(asset.EnvironmentPrefab());
  NavBuildInput fromPrefab, fromData;
  CollectNavMeshSources(*env, fromPrefab);
  AddStageNavGeometry(asset.Data(), fromData);
  ASSERT_EQ(fromPrefab.walkableBoxes.size(), fromData.walkableBoxes.size());
  ASSERT_EQ(fromPrefab.obstacleBoxes.size(), fromData.obstacleBoxes.size());
  // Compares the matrices column by column: three columns hold the axes with their scale and the
  // last the translation, so position, turn and size are all covered.
  const auto same = [](const NavBox& a, const NavBox& b) {
    for (int c = 0; c < 4; ++c)
      if (glm::length(a.toWorld[c] - b.toWorld[c]) > 1e-4f) return false;
    return true;
  };
  for (size_t i = 0; i < fromData.walkableBoxes.size(); ++i)
    EXPECT_TRUE(same(fromPrefab.walkableBoxes[i], fromData.walkableBoxes[i])) << "walkable box " << i;
  for (size_t i = 0; i < fromData.obstacleBoxes.size(); ++i)
    EXPECT_TRUE(same(fromPrefab.obstacleBoxes[i], fromData.obstacleBoxes[i])) << "obstacle box " << i;
}

// The environment is moved as a whole under a holder, so the mesh has to follow world transforms.
// Template points are in stage coordinates and need the same offset: (3, 0, 6.5) becomes (8, 0,
// 46.5).
TEST_F(StagePrefabs, AStageLaidOutAtAnOffsetIsWalkableFromEntryToExit) {
  const StageModels models;
  const StageAsset asset(TinyStage(), models);
  Entity& holder = ActiveScene().CreateEntity("Environments");
  Entity* env = ActiveScene().Instantiate(asset.EnvironmentPrefab(), &holder);
  const Vector3 offset{5, 0, 40};
  env->GetTransform().SetPosition(offset);
  NavBuildInput input;
  CollectNavMeshSources(ActiveScene(), input);
  NavigationSystem navigation;
  ASSERT_TRUE(navigation.Build(input, NavBuildSettings{}));
  NavPath path;
  EXPECT_EQ(
      navigation.CalculatePath(StageEntryPoint(asset.Data()) + offset, StageExitPoint(asset.Data()) + offset, path),
      NavPathStatus::Complete);
  // The crate between these two points is carved out: the way goes round it.
  EXPECT_EQ(navigation.CalculatePath(Vector3(3, 0, 6.5f) + offset, Vector3(3, 0, 9.5f) + offset, path),
            NavPathStatus::Complete);
  // A straight walk has two corners, its start and its end, so a third means the path bends.
  EXPECT_GT(path.corners.size(), 2u);
}

TEST_F(StagePrefabs, TheSetupHoldsTheEnemySetsAndPlatforms) {
  const StageModels models;
  const StageAsset asset(TinyStage(), models);
  Entity* root = ActiveScene().Instantiate(asset.SetupPrefab());
  StageSetup* setup = root->GetComponent<StageSetup>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->asset, &asset);
  ASSERT_EQ(setup->Platforms().size(), 2u);
  EXPECT_EQ(&setup->EndPlatform()->GetEntity(), root->FindChild("Environment/Platforms/Platform1"));
  ASSERT_EQ(setup->GuardSets().size(), 1u);
  const GuardSet& guards = *setup->GuardSets()[0];
  ExpectNear(guards.GetTransform().Position(), {-4, 0, 10}, "guard set");
  ASSERT_EQ(guards.PatrolPoints().size(), 2u);
  const PatrolPoint& stop = *guards.PatrolPoints()[1];
  EXPECT_EQ(stop.GetEntity().Name(), "Point01");
  EXPECT_TRUE(stop.isStopPoint);
  EXPECT_EQ(stop.turns, 2);
  EXPECT_FLOAT_EQ(stop.interval, 1.5f);
  EXPECT_FLOAT_EQ(stop.angle2, 30);
  // Patrol points are placed relative to their guard set: from the set at (-4, 0, 10), this point
  // is a local offset of (8, 0, 0).
  ExpectNear(stop.GetTransform().Position(), {4, 0, 10}, "stop point");
  EXPECT_NEAR(guards.guard->GetTransform().EulerAngles().y, 90, 1e-3f);
  ASSERT_EQ(setup->MachineGunSets().size(), 1u);
  EXPECT_FLOAT_EQ(setup->MachineGunSets()[0]->StartingRotation(), 120);
  ASSERT_EQ(setup->SecurityCameras().size(), 1u);
  const SecurityCameraSet& camera = *setup->SecurityCameras()[0];
  // The yaw must read back as 270, not as the equivalent -90. Angles recovered from a rotation get
  // a wider tolerance than the plain float values.
  EXPECT_NEAR(camera.GetTransform().EulerAngles().y, 270, 1e-3f);
  EXPECT_FLOAT_EQ(camera.RotationSpeed(), 25);
}

// The rebuilt wall goes directly under the environment's root and not under MoveableWalls, so the
// prefab's own root must carry the full placement. The authored wall stays where it is for
// comparison.
TEST_F(StagePrefabs, MovableObjectsCanBeRebuiltInTheirAuthoredPlaces) {
  const StageModels models;
  const StageAsset asset(TinyStage(), models);
  ASSERT_EQ(asset.MoveableObjectPrefabs().size(), 2u);  // one wall, then the girl
  Entity* env = ActiveScene().Instantiate(asset.EnvironmentPrefab());
  Entity* again = ActiveScene().Instantiate(*asset.MoveableObjectPrefabs()[0], env);
  const Entity* authored = env->FindChild("MoveableWalls/MoveableWall0");
  ExpectNear(again->GetTransform().Position(), authored->GetTransform().Position(), "rebuilt wall");
  EXPECT_TRUE(again->CompareTag("MoveableWall"));
  EXPECT_TRUE(ActiveScene().Instantiate(*asset.MoveableObjectPrefabs()[1], env)->CompareTag("Girl"));
}

TEST_F(StagePrefabs, TheBridgeEndWallsStartInactive) {
  const std::unique_ptr<StageLibrary> library = StageLibrary::Load(StageLibrary::DefaultAssetRoot());
  Entity* root = ActiveScene().Instantiate(library->Bridge().BridgePrefab());
  Bridge* bridge = root->GetComponent<Bridge>();
  ASSERT_NE(bridge, nullptr);
  ASSERT_TRUE(bridge->colliderS && bridge->colliderN && bridge->colliderTrigger);
  EXPECT_FALSE(bridge->colliderS->ActiveSelf());
  EXPECT_FALSE(bridge->colliderN->ActiveSelf());
  EXPECT_TRUE(bridge->colliderTrigger->GetComponent<BoxCollider>()->isTrigger);
  // Index 0 selects colliderS, the end wall at the lower z.
  bridge->ToggleCollider(0, true);
  EXPECT_TRUE(bridge->colliderS->ActiveInHierarchy());
  EXPECT_GT(bridge->colliderN->GetTransform().Position().z, bridge->colliderS->GetTransform().Position().z);
}

// One repeat covers 1.5 units, so a 9 by 12 platform gets 9 / 1.5 = 6 by 12 / 1.5 = 8 repeats.
TEST(Platform, TilingRepeatsOncePerOneAndAHalfUnits) {
  EXPECT_EQ(Platform::TilingFor(9, 12), (Vector2{6, 8}));
  EXPECT_EQ(Platform::TilingFor(3, 3), (Vector2{2, 2}));
}

TEST_F(StagePrefabs, ThemingReachesPlatformsWallsFloorsAndEveryTreeOnly) {
  StageTemplate data = TinyStage();
  // Gives the test a Floors/Floor0 to look up. It is added after TinyStage has regenerated the
  // stage and reaches the prefab without another regeneration.
  data.environment.floors.push_back({GroundRect{0, 6, 2, 10}});
  const StageModels models;
  const StageAsset asset(std::move(data), models);
  Entity* env = ActiveScene().Instantiate(asset.EnvironmentPrefab());
  Platform* platform = env->FindChild("Platforms/Platform0")->GetComponent<Platform>();
  ASSERT_TRUE(platform->meshRenderer);
  const auto theme = std::make_shared<Material>();
  platform->ChangeMaterial(theme);
  EXPECT_EQ(platform->meshRenderer->material, theme);
  // Tiling depends on the platform's size, so writing it to the shared theme would retile
  // everything else that uses it. Platform 0 is 16 by 12 and gets about 10.67 by 8 on its copy,
  // while the theme keeps 1 by 1.
  platform->FitTilingRuntime();
  EXPECT_NE(platform->meshRenderer->material, theme) << "the tiling goes on the platform's own copy";
  EXPECT_EQ(platform->meshRenderer->material->textureScale, Platform::TilingFor(16, 12));
  EXPECT_EQ(theme->textureScale, (Vector2{1, 1}));

  Wall* wall = env->FindChild("Walls/Wall0")->GetComponent<Wall>();
  wall->ChangeMat(theme);
  EXPECT_EQ(wall->meshRenderer->material, theme);
  Entity* floor = env->FindChild("Floors/Floor0");
  floor->GetComponent<Floor>()->ChangeMat(theme);
  EXPECT_EQ(floor->GetComponent<MeshRenderer>()->material, theme);

  // Index i means the same renderer in both lists. Holding shared pointers keeps the old meshes
  // alive, so a new mesh cannot reuse an old address and pass as unchanged.
  std::vector<MeshRenderer*> before;
  env->GetComponentsInChildren(before, true);
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (MeshRenderer* renderer : before) meshes.push_back(renderer->mesh);
  const std::shared_ptr<Mesh>& palm = models.Tree(TreeShapeIndex("Palm"));
  EnvironmentSetup* setup = env->GetComponent<EnvironmentSetup>();
  setup->ChangeTreeMeshToFitTheme(palm);
  size_t trees = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const bool isTree = before[i]->GetEntity().Parent() == &setup->treeSetup->GetEntity();
    if (isTree) {
      ++trees;
      EXPECT_EQ(before[i]->mesh, palm);
    } else {
      EXPECT_EQ(before[i]->mesh, meshes[i]) << before[i]->GetEntity().Path();
    }
  }
  // Without this count the loop would also pass if no renderer had been recognised as a tree.
  EXPECT_EQ(trees, asset.Data().environment.treeSetup.trees.size());
}

// Missions count from 1 and designs from 0, so up to mission 20 the design index is the mission
// less one: mission 9 takes levelSetups[8]. The exact count of 20 is asserted because the indices
// 19 and 5 depend on it, and changing the number of designs means revisiting them.
TEST(StageLibrary, LoadsTheShippedTemplatesAndPicksThemByMission) {
  const std::unique_ptr<StageLibrary> library = StageLibrary::Load(StageLibrary::DefaultAssetRoot());
  EXPECT_GE(library->Designs().levelSetups.size(), 8u);
  EXPECT_GE(library->Designs().levelColorProfiles.size(), 4u);
  EXPECT_GT(library->Bridge().BridgeLength(), 0);
  // Runs past the last design into the repeated ones. The size is asserted first because back()
  // needs a non-empty list.
  for (int level = 1; level <= 30; ++level) {
    const std::vector<const StageAsset*> stages = library->GetStageSetupPrefabsDec(level);
    ASSERT_GE(stages.size(), 3u) << "mission " << level;
    EXPECT_TRUE(stages.back()->Data().HasGirl()) << "mission " << level;
  }
  EXPECT_EQ(library->GetStageSetupPrefabsDec(1).front()->Name(), library->Designs().levelSetups[0].stageSetups[0]);
  // Twenty designs: mission 20 plays the last, mission 21 starts the cycle again at design 6.
  ASSERT_EQ(library->Designs().levelSetups.size(), 20u);
  EXPECT_EQ(library->GetStageSetupPrefabsDec(9).front()->Name(), library->Designs().levelSetups[8].stageSetups[0]);
  EXPECT_EQ(library->GetStageSetupPrefabsDec(20).front()->Name(), library->Designs().levelSetups[19].stageSetups[0]);
  EXPECT_EQ(library->GetStageSetupPrefabsDec(21).front()->Name(), library->Designs().levelSetups[5].stageSetups[0]);
  EXPECT_EQ(&library->GetLevelColorProfile(4), &library->Designs().levelColorProfiles[1]);
}

// Reaching FAIL means the load did not throw. An exception of another type is not caught here, and
// the test framework reports that as a failure too.
TEST(StageLibrary, AMissionNamingAnUnknownStageStopsTheLoad) {
  try {
    StageLibrary::Load(std::filesystem::path(HUSHBLADE_FIXTURES_DIR) / "library_unknown_stage");
    FAIL() << "loaded";
  } catch (const JsonError& error) {
    EXPECT_EQ(std::filesystem::path(error.File()).filename(), "missions.json");
    // Indices count from 0, so this names the second stage of the third mission.
    EXPECT_EQ(error.Path(), "missions[2].stageSetups[1]");
    EXPECT_NE(error.Problem().find("found \"nowhere\""), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace hb
