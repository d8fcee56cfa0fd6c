#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hb
