/*
 * Builds the game's props, boats, trees and weapons in an empty scene and judges them by what they
 * draw, not by how they are put together. A test makes a root entity, hands it to a builder, then
 * measures world-space bounds, compares fingerprints or counts distinct meshes. Animated models
 * are measured again after some frames have run, so the order is build, measure, play, run frames,
 * measure. Bad indices are tested too: the builder has to log the index it was given.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "game/prefabs/EnvironmentModels.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/PropModels.h"
#include "game/prefabs/TreeShapes.h"
#include "game/prefabs/VehicleModels.h"
#include "game/prefabs/WeaponModels.h"
#include "prefabs/ModelProbe.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace hb {
namespace {

class PropModelsTest : public test::EngineTest {
 protected:
  Entity& NewRoot(const std::string& name = "Prop") { return ActiveScene().CreateEntity(name); }

  // Axis-aligned box around the drawn vertices of the tree. The tree must draw at least one
  // vertex, because the first point is read without a check.
  static Bounds BoundsOf(const Entity& root) {
    const std::vector<Vector3> points = test::WorldVertices(root);
    // Starting from a real point instead of zero keeps the origin out of the box. A model wholly
    // below ground, such as the sunken blockage bars, then reports a top below 0.
    Bounds b{points.front(), points.front()};
    for (const Vector3& p : points) {
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
    return b;
  }
};

// Six times the signed volume of a closed mesh: positive when every face is
// wound to face outwards.
double SignedVolume(const Mesh& mesh) {
  // Each triangle adds the signed volume of the tetrahedron it spans with the origin, times six;
  // in a closed mesh the parts outside the solid cancel. The corners (1,0,0), (0,1,0), (0,0,1) add
  // 1, for a tetrahedron of volume 1/6.
  double volume = 0;
  // Writing the bound as t + 2 avoids an unsigned wrap on an empty mesh and skips an incomplete
  // last triple.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vector3& a = mesh.positions[mesh.indices[t]];
    const Vector3& b = mesh.positions[mesh.indices[t + 1]];
    const Vector3& c = mesh.positions[mesh.indices[t + 2]];
    volume += glm::dot(a, glm::cross(b, c));
  }
  return volume;
}

TEST(ModelKitShapes, SolidsFaceOutwardsWithNormalsThatAgree) {
  using namespace ModelKit;
  const std::pair<const char*, Mesh> solids[] = {
      {"loft", Loft({RingY(0, 1, 0.5f, 6), RingY(1, 0.6f, 0.6f, 6), RingY(1.5f, 0, 0, 6)})},
      {"frustum", Frustum(1, 0.5f, 2)},
      {"tapered box", TaperedBox({1, 2, 0.5f}, {1.2f, 0.8f})},
      {"torus", Torus(1, 0.6f, 0.2f)},
      {"dome", Dome(1, 120)},
  };
  for (const auto& [name, mesh] : solids) {
    EXPECT_TRUE(mesh.Validate().empty()) << name;
    EXPECT_GT(SignedVolume(mesh), 0.01) << name << " is inside out";
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const Vector3& a = mesh.positions[mesh.indices[t]];
      const Vector3 face = glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
      // Only the normal of the first corner is compared with the winding. A collapsed triangle has
      // a zero cross product, so it fails here as well.
      ASSERT_GT(glm::dot(face, mesh.normals[mesh.indices[t]]), 0) << name << " triangle " << t / 3;
    }
  }
  const Mesh torus = Torus(1, 0.6f, 0.2f);
  // Dividing by 6 gives the true volume. A ring of radii 1 and 0.6 and height 0.2 holds about
  // 0.40, while a full disc would hold about 0.63, far outside the tolerance.
  EXPECT_NEAR(SignedVolume(torus) / 6, Math::kPi * (1 - 0.36) * 0.2, 0.03) << "a ring, not a disc";
}

TEST_F(PropModelsTest, TheSixBoatsDifferAndSeatTwo) {
  std::set<std::string> hulls;
  for (int i = 0; i < kVehicleCount; ++i) {
    SCOPED_TRACE(kVehicleNames[static_cast<size_t>(i)]);
    Entity& root = NewRoot("Boat");
    BoatModel& boat = BuildBoatModel(root, i);
    EXPECT_EQ(boat.vehicleIndex, i);
    // Stops the test here if a part is unset, since the lines below dereference them.
    ASSERT_TRUE(boat.moving && boat.body && boat.driverSeat && boat.passengerSeat);
    EXPECT_EQ(root.FindChild("Moving/Body/DriverSeat"), boat.driverSeat.Get());
    EXPECT_GT(glm::length(boat.driverSeat->GetTransform().Position() - boat.passengerSeat->GetTransform().Position()),
              0.4f)
        << "two seats apart";
    EXPECT_GT(boat.driverSeat->GetTransform().Position().y, 0.1f) << "seats above the water";
    const Bounds b = BoundsOf(root);
    EXPECT_LT(b.min.y, 0) << "the hull sits in the water";
    EXPECT_NEAR(b.max.z - b.min.z, boat.length, boat.length * 0.25f);
    // Only the hull's subtree goes into the set, so two boats with the same hull are caught even
    // if their other parts differ.
    hulls.insert(test::Fingerprint(*root.FindChild("Moving/Body/Hull")));
  }
  EXPECT_EQ(hulls.size(), static_cast<size_t>(kVehicleCount));

  LogCapture log;
  // One past the last index falls back to boat 0. The logged number also pins the count at six.
  EXPECT_EQ(BuildBoatModel(NewRoot(), kVehicleCount).vehicleIndex, 0);
  EXPECT_TRUE(log.Contains("No vehicle 6"));
}

TEST_F(PropModelsTest, TreeShapesAreDistinctAndShared) {
  std::set<const Mesh*> shapes;
  for (int i = 0; i < kTreeShapeCount; ++i) {
    // The set compares addresses, not contents: shapes count as distinct when they are separate
    // mesh objects.
    shapes.insert(TreeMesh(i).get());
    EXPECT_EQ(TreeMesh(i), TreeMesh(i)) << "trees of a shape share one mesh";
  }
  EXPECT_EQ(shapes.size(), static_cast<size_t>(kTreeShapeCount));

  Entity& tree = NewRoot("Tree");
  BuildTreeModel(tree, TreeShapeIndex("Palm"));
  EXPECT_EQ(tree.GetComponent<MeshRenderer>()->mesh, TreeMesh(2));
  EXPECT_NEAR(test::LowestY(tree), 0, 0.05f);

  LogCapture log;
  EXPECT_EQ(TreeMesh(kTreeShapeCount), TreeMesh(0));
  EXPECT_TRUE(log.Contains("No tree shape 5"));
}

TEST_F(PropModelsTest, ModelsSitWhereTheirBuildersSay) {
  struct Case {
    const char* name;
    std::function<void(Entity&)> build;
    Bounds expected;
    float tolerance;
  };
  const auto material = ModelKit::MakeLitMaterial(Vector4(1));
  // Expected boxes follow from the sizes passed in, with the origin at the middle of the
  // footprint: a wall 3 wide and 2.5 high spans x -1.5 to 1.5 and y 0 to 2.5. Some models reach
  // past their nominal size: the bridge is 2.5 wide but drawn to 1.37 on each side. The coin is
  // centred on its origin in height too.
  const Case cases[] = {
      {"wall",
       [&](Entity& e) {
         BuildWallModel(e, {3, 2.5f, 1}, material);
       },
       {{-1.5f, 0, -0.5f}, {1.5f, 2.5f, 0.5f}},
       0.05f},
      {"floor", [&](Entity& e) { BuildFloorModel(e, 4, 10, material); }, {{-2, 0, -5}, {2, 0.04f, 5}}, 0.01f},
      {"bridge deck", [](Entity& e) { BuildBridgeModel(e, 8, 2.5f); }, {{-1.37f, -1, -4}, {1.37f, 1.1f, 4}}, 0.1f},
      {"moveable wall",
       [](Entity& e) {
         BuildMoveableWallModel(e, {2, 2, 0.4f});
       },
       {{-1, 0, -0.2f}, {1, 2, 0.2f}},
       0.02f},
      {"door",
       [](Entity& e) {
         BuildDoorModel(e, {2, 2.4f, 0.2f});
       },
       {{-1, 0, -0.21f}, {1, 2.4f, 0.21f}},
       0.02f},
      {"coin", [](Entity& e) { BuildCoinModel(e); }, {{-0.25f, -0.25f, -0.04f}, {0.25f, 0.25f, 0.04f}}, 0.01f},
  };
  for (const Case& c : cases) {
    Entity& root = NewRoot(c.name);
    c.build(root);
    const Bounds b = BoundsOf(root);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.min[axis], c.expected.min[axis], c.tolerance) << c.name << " min " << axis;
      EXPECT_NEAR(b.max[axis], c.expected.max[axis], c.tolerance) << c.name << " max " << axis;
    }
  }

  // A platform's entity carries its size: the walkable top lies at y = 0
  // across the whole footprint, and the themed material is its own renderer's.
  Entity& platform = NewRoot("Platform");
  platform.GetTransform().SetLocalScale({18, 1, 28});
  BuildPlatformModel(platform, material);
  EXPECT_EQ(platform.GetComponent<MeshRenderer>()->material, material);
  const Bounds top = BoundsOf(platform);
  EXPECT_NEAR(top.max.y, 0, 1e-4f);
  EXPECT_NEAR(top.max.x - top.min.x, 18, 0.01f);
  EXPECT_NEAR(top.max.z - top.min.z, 28, 0.01f);
  EXPECT_LT(top.min.y, kWaterLevel - 1) << "the cliff reaches under the water";
}

TEST_F(PropModelsTest, BushesFillTheirFootprintAndRustleBackToRest) {
  for (const Vector2 size : {Vector2(1, 1), Vector2(2.5f, 3)}) {
    Entity& bush = NewRoot("Bush");
    BuildBushModel(bush, size.x, size.y);
    const Bounds b = BoundsOf(bush);
    // With this tolerance a bush may spread up to 0.4 beyond its footprint but not fall short of
    // it: a width of 1 accepts 1.0 to 1.4.
    EXPECT_NEAR(b.max.x - b.min.x, size.x + 0.2f, 0.2f);
    EXPECT_NEAR(b.max.z - b.min.z, size.y + 0.2f, 0.2f);
    EXPECT_NEAR(b.min.y, 0, 0.15f);
  }
  Entity& bush = NewRoot("Bush");
  BuildBushModel(bush, 2, 2);
  Transform& leaves = bush.FindChild("Leaves")->GetTransform();
  Animator& animator = *bush.GetComponent<Animator>();
  for (const char* state : kBushStates) {
    animator.Play(state);
    // The peak over 20 single frames is kept, because a swinging scale can pass through its rest
    // value on any one frame.
    float worst = 0;
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      worst = std::max(worst, glm::length(leaves.LocalScale() - Vector3(1)));
    }
    EXPECT_GT(worst, 0.02f) << state << " rustles";
    Frames(150);
    EXPECT_LT(glm::length(leaves.LocalScale() - Vector3(1)), 1e-3f) << state << " settles";
  }
}

TEST_F(PropModelsTest, BlockageRestsOpenAndItsBarsRiseAndSink) {
  Entity& blockage = NewRoot("Blockage");
  BuildBlockageModel(blockage, 3);
  const Entity& bars = *blockage.FindChild("Bars");
  // Measures afresh on every call, since the bars move between the checks.
  const auto top = [&] { return BoundsOf(bars).max.y; };
  EXPECT_LT(top(), 0) << "open until told to close";

  Animator& animator = *blockage.GetComponent<Animator>();
  animator.Play("Close");
  Frames(60);
  EXPECT_NEAR(top(), kBlockageHeight, 0.05f);
  EXPECT_NEAR(BoundsOf(bars).min.y, 0, 0.05f);
  animator.Play("Open");
  Frames(60);
  EXPECT_LT(top(), 0);
}

TEST_F(PropModelsTest, MarkersAndPickupsAnimateAndCarryTheirEffects) {
  Entity& end = NewRoot("End");
  BuildEndMarker(end);
  const auto* effect = end.FindChild("Effect")->GetComponent<ParticleSystem>();
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->IsPlaying()) << "waits for the hero";
  Entity& wall = NewRoot("Wall");
  BuildMoveableWallModel(wall, {2, 2, 0.4f});
  EXPECT_NE(wall.FindChild("Hint")->GetComponent<ParticleSystem>(), nullptr);

  Entity& pickup = NewRoot("Sword");
  BuildSwordPickupModel(pickup);
  for (Entity* animated : {&end, &pickup}) {
    // Fresh lists for each model, because CollectPlacements appends. No state is played here, so
    // the motion has to start by itself. Only descendants are compared, and 0.02 means 2 cm, 2
    // degrees or a scale change of 0.02.
    std::vector<test::Placement> rest, now;
    test::CollectPlacements(*animated, rest);
    Frames(20);
    test::CollectPlacements(*animated, now);
    EXPECT_GT(test::Deviation(rest, now), 0.02f) << animated->Name();
  }
}

TEST_F(PropModelsTest, BoatsRockAndRide) {
  Entity& root = NewRoot("Boat");
  BoatModel& boat = BuildBoatModel(root, 5);
  Animator& animator = *root.GetComponent<Animator>();
  for (const char* state : kBoatStates) {
    ASSERT_TRUE(animator.HasState(state));
    animator.Play(state);
    Frames(30);
    const Transform& body = boat.body->GetTransform();
    // Adds the body's offset to its rotation angle in radians, both measured from an identity
    // pose. The absolute value treats q and -q as the same rotation, and the cap at 1 keeps a
    // rounding error from turning acos into NaN.
    EXPECT_GT(glm::length(body.LocalPosition()) + 2 * std::acos(std::min(1.0f, std::abs(body.LocalRotation().w))),
              0.01f)
        << state;
  }
  EXPECT_EQ(boat.moving->GetTransform().LocalPosition(), Vector3(0))
      << "the ride away is the game's, not the animation's";
}

TEST_F(PropModelsTest, ThrowingWeaponsAreSixDistinctModels) {
  std::set<const Mesh*> meshes;
  for (int i = 0; i < static_cast<int>(kThrowWeaponNames.size()); ++i) {
    Entity& weapon = NewRoot(kThrowWeaponNames[static_cast<size_t>(i)]);
    BuildThrowWeaponModel(weapon, i);
    // The weapons stay in the scene, so their meshes stay alive and an address cannot be reused by
    // a later one.
    meshes.insert(weapon.GetComponent<MeshRenderer>()->mesh.get());
  }
  EXPECT_EQ(meshes.size(), kThrowWeaponNames.size());
  LogCapture log;
  Entity& unknown = NewRoot("Unknown");
  BuildThrowWeaponModel(unknown, -1);
  EXPECT_TRUE(log.Contains("No throwing weapon -1"));
}

TEST_F(PropModelsTest, BuildsAreRepeatable) {
  const std::function<void(Entity&)> builders[] = {
      [](Entity& e) { BuildBridgeModel(e, 8, 2.5f); },
      [](Entity& e) { BuildBushModel(e, 2.5f, 3); },
      [](Entity& e) {
        BuildMoveableWallModel(e, {2, 2, 0.4f});
      },
      [](Entity& e) { BuildBlockageModel(e, 3.1f); },
      [](Entity& e) { BuildBoatModel(e, 4); },
      [](Entity& e) {
        BuildDecorationModel(e, "cylinder", {1, 0.2f, 1});
      },
  };
  for (const auto& build : builders) {
    // Both roots take the same default name, because the fingerprint includes names. State carried
    // over from one build to the next, such as a running random sequence, would show up as a
    // difference.
    Entity& a = NewRoot();
    Entity& b = NewRoot();
    build(a);
    build(b);
    EXPECT_EQ(test::Fingerprint(a), test::Fingerprint(b));
  }
}

}  // namespace
}  // namespace hb
