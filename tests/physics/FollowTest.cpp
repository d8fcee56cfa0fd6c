#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>

#include "PhysicsFixture.h"

namespace hb {
namespace {

using test::PhysicsTest;

class FollowTest : public PhysicsTest {
 protected:
  static constexpr float kMiss = 999;
  // Where a ray along +x from x = -50 at height 0 and the given z first meets a collider, or kMiss.
  static float HitAlongX(float z) {
    RaycastHit hit;
    return Physics::Raycast({-50, 0, z}, kRight, hit, 100) ? hit.point.x : kMiss;
  }
};

TEST_F(FollowTest, MovedColliderIsSeenAfterTheNextSync) {
  BoxCollider& box = MakeBox("Box", {0, 0, 0}, {2, 2, 2});
  EXPECT_NEAR(HitAlongX(0), -1, 1e-4f);
  box.GetTransform().SetPosition({10, 0, 0});
  EXPECT_NEAR(HitAlongX(0), -1, 1e-4f) << "queries see the world as of the last sync";
  Frames(1);
  EXPECT_NEAR(HitAlongX(0), 9, 1e-4f);
  box.GetTransform().SetPosition({0, 0, 4});
  Physics::SyncTransforms();
  EXPECT_NEAR(HitAlongX(4), -1, 1e-4f);
  EXPECT_EQ(HitAlongX(0), kMiss) << "old place is empty";
}

TEST_F(FollowTest, SizeSetAfterAddingIsSeenAtOnce) {
  BoxCollider& box = MakeEntity("Box", {0, 0, 0}, Layers::Obstacle).AddComponent<BoxCollider>();
  box.size = {6, 1, 1};
  box.center = {1, 0, 0};
  EXPECT_NEAR(HitAlongX(0), -2, 1e-4f);
}

TEST_F(FollowTest, ChildFollowsParentMovesScalesAndReparenting) {
  Entity& stage = MakeEntity("Stage", {0, 0, 0});
  Entity& wall = MakeEntity("Wall", {0, 0, 0}, Layers::Obstacle, &stage);
  wall.GetTransform().SetLocalPosition({2, 0, 0});
  wall.AddComponent<BoxCollider>().size = {2, 2, 2};
  EXPECT_NEAR(HitAlongX(0), 1, 1e-4f);

  stage.GetTransform().SetPosition({0, 0, 30});  // the level builder moves a whole stage
  Frames(1);
  EXPECT_EQ(HitAlongX(0), kMiss);
  EXPECT_NEAR(HitAlongX(30), 1, 1e-4f);

  stage.GetTransform().SetLocalScale({2, 2, 2});  // the wall doubles and moves out to x = 4
  Frames(1);
  EXPECT_NEAR(HitAlongX(30), 2, 1e-4f);
  EXPECT_NEAR(wall.GetComponent<BoxCollider>()->Bounds().max.x, 6, 1e-4f);

  Entity& other = MakeEntity("Other", {-10, 0, 0});
  wall.SetParent(&other, false);  // keeps local placement under the new parent: x = -8
  Frames(1);
  EXPECT_NEAR(HitAlongX(0), -9, 1e-4f);
  EXPECT_EQ(HitAlongX(30), kMiss);

  other.GetTransform().SetEulerAngles({0, 90, 0});  // local +x turns to world -z
  Frames(1);
  EXPECT_EQ(HitAlongX(0), kMiss);
  EXPECT_NEAR(HitAlongX(-2), -11, 1e-4f);
}

TEST_F(FollowTest, LayerAndTriggerChangesTakeEffectAtTheNextSync) {
  BoxCollider& box = MakeBox("Box", {0, 0, 0}, {2, 2, 2}, Layers::Obstacle);
  const LayerMask obstacles = LayerBit(Layers::Obstacle);
  Frames(1);
  box.GetEntity().SetLayer(Layers::Default);  // a carried wall
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, kRight, 10, obstacles));
  box.GetEntity().SetLayer(Layers::Obstacle);  // set down again
  box.isTrigger = true;
  Frames(1);
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, kRight, 10, obstacles));
  box.isTrigger = false;
  Frames(1);
  EXPECT_TRUE(Physics::Raycast({-5, 0, 0}, kRight, 10, obstacles));
}

// ---- reused poses ----

// A wall two levels down a stage (Stage/Room/Wall, the wall at x = 2, 2 units
// wide) and an empty holder 30 units along z.
struct Rig {
  Entity& stage;
  Entity& room;
  BoxCollider& wall;
  Entity& holder;
};

struct StillChange {
  const char* name;
  std::function<void(Rig&)> apply;
  float z;     // the ray lane the wall stands in afterwards
  float hitX;  // where a ray along +x meets it there
};
void PrintTo(const StillChange& change, std::ostream* out) { *out << change.name; }

class ColliderChainTest : public FollowTest, public testing::WithParamInterface<StillChange> {};

// Runs a job once, in its next Update.
class Script : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

// A collider that stood still for several steps keeps its pose only while
// nothing from its transform up changed.
TEST_P(ColliderChainTest, StillWallFollowsAChangeAnywhereUpItsChain) {
  Entity& stage = MakeEntity("Stage", {0, 0, 0});
  Entity& room = MakeEntity("Room", {0, 0, 0}, Layers::Default, &stage);
  BoxCollider& wall = MakeEntity("Wall", {2, 0, 0}, Layers::Obstacle, &room).AddComponent<BoxCollider>();
  wall.size = {2, 2, 2};
  Rig rig{stage, room, wall, MakeEntity("Holder", {0, 0, 30})};
  Frames(5);
  ASSERT_NEAR(HitAlongX(0), 1, 1e-4f);

  GetParam().apply(rig);
  Frames(2);
  EXPECT_NEAR(HitAlongX(GetParam().z), GetParam().hitX, 1e-4f);
  if (GetParam().z != 0) {
    EXPECT_EQ(HitAlongX(0), kMiss) << "its old place is empty";
  }
}

const StillChange kStillChanges[] = {
    {"StageMoved",
     [](Rig& r) {
       r.stage.GetTransform().SetPosition({0, 0, 30});
     },
     30, 1},
    {"StageScaled",
     [](Rig& r) {
       r.stage.GetTransform().SetLocalScale({2, 2, 2});
     },
     0, 2},
    // The room's local +x turns to world -z: the wall spans z -3..-1 and x -1..1.
    {"RoomTurned",
     [](Rig& r) {
       r.room.GetTransform().SetEulerAngles({0, 90, 0});
     },
     -2, -1},
    {"RoomMovedUnderTheHolder", [](Rig& r) { r.room.SetParent(&r.holder, false); }, 30, 1},
    {"StageMovedUnderTheHolder", [](Rig& r) { r.stage.SetParent(&r.holder, false); }, 30, 1},
    {"WallMovedUnderTheHolder", [](Rig& r) { r.wall.GetEntity().SetParent(&r.holder, false); }, 30, 1},
    {"CenterMoved",
     [](Rig& r) {
       r.wall.center = {0, 0, 30};
     },
     30, 1},
    {"StageBecameAMovedKinematicBody",
     [](Rig& r) {
       r.stage.AddComponent<Rigidbody>().isKinematic = true;
       r.stage.GetTransform().SetPosition({0, 0, 30});
     },
     30, 1},
    // The stored chain still names the freed stage: it must stop at the room's change.
    {"RoomMovedOutOfAStageDestroyedInUpdate",
     [](Rig& r) {
       r.holder.AddComponent<Script>().onUpdate = [&r] {
         r.room.SetParent(&r.holder, false);
         DestroyImmediate(r.stage);
       };
     },
     30, 1},
};

INSTANTIATE_TEST_SUITE_P(Changes, ColliderChainTest, testing::ValuesIn(kStillChanges),
                         [](const testing::TestParamInfo<StillChange>& info) { return info.param.name; });

using StaticColliderTest = PhysicsTest;

// Static solids sleep in Bullet; one moved (itself or through its parent) must
// drop what rested on it and hold what falls on it at its new place.
TEST_F(StaticColliderTest, MovedAfterSleepingHoldsBodiesOnlyAtItsNewPlace) {
  auto ball = [&](const Vector3& position) -> Rigidbody& {
    return MakeSphere("Ball", position, 0.5f).GetEntity().AddComponent<Rigidbody>();
  };
  BoxCollider& ledge = MakeBox("Ledge", {0, -0.5f, 0}, {2, 1, 2});
  Entity& dock = MakeEntity("Dock", {20, 0, 0});
  MakeEntity("DockLedge", {20, -0.5f, 0}, Layers::Obstacle, &dock).AddComponent<BoxCollider>().size = {2, 1, 2};
  Rigidbody& onLedge = ball({0, 0.5f, 0});
  Rigidbody& onDock = ball({20, 0.5f, 0});
  Frames(60);
  ASSERT_NEAR(onLedge.GetTransform().Position().y, 0.5f, 0.05f);
  ASSERT_NEAR(onDock.GetTransform().Position().y, 0.5f, 0.05f);

  ledge.GetTransform().SetPosition({0, -0.5f, 10});
  dock.GetTransform().SetPosition({20, 0, 10});
  Rigidbody& dropOnLedge = ball({0, 2, 10});
  Rigidbody& dropOnDock = ball({20, 2, 10});
  Frames(60);
  EXPECT_LT(onLedge.GetTransform().Position().y, -3) << "fell once the ledge moved away";
  EXPECT_LT(onDock.GetTransform().Position().y, -3) << "fell once the dock moved away";
  EXPECT_NEAR(dropOnLedge.GetTransform().Position().y, 0.5f, 0.05f) << "landed on the moved ledge";
  EXPECT_NEAR(dropOnDock.GetTransform().Position().y, 0.5f, 0.05f) << "landed on the moved dock";
}

}  // namespace
}  // namespace hb
