/*
 * Checks what the static Physics queries answer on small stages whose distances can be worked out
 * by hand. Each test places colliders through the fixture, then casts rays or overlaps spheres and
 * compares the collider, distance, point or normal with the expected one. Layer mask, reach and
 * the trigger flag narrow what a query may find. Colliders are seen as soon as they are made or
 * switched on, while moving one that already stands in the world needs a sync before queries
 * notice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"

namespace hb {
namespace {

using test::PhysicsTest;

class QueryTest : public PhysicsTest {};

// The wall spans y -0.5 to 4.5 with its front at z = 5 - 0.25 = 4.75, and the low box's front is
// at 2 - 0.25 = 1.75. A ray at height 1 clears the low box's top, while one at 0.3 meets it first.
TEST_F(QueryTest, WallBlocksTheRayAndALowObstacleDoesNot) {
  BoxCollider& wall = MakeBox("Wall", {0, 2, 5}, {4, 5, 0.5f});       // crosses the ray's height
  BoxCollider& low = MakeBox("Low", {0, 0.25f, 2}, {4, 0.5f, 0.5f});  // top at 0.5
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, kForward, hit, 6, LayerBit(Layers::Obstacle)));
  EXPECT_EQ(hit.collider, &wall);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 4.75f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-6f);

  ASSERT_TRUE(Physics::Raycast({0, 0.3f, 0}, kForward, hit, 6, LayerBit(Layers::Obstacle)));
  EXPECT_EQ(hit.collider, &low);
  EXPECT_NEAR(hit.distance, 1.75f, 1e-5f);

  // The reach is inclusive: 4.7 stops short of the face at 4.75, and 4.75 just touches it.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, kForward, 4.7f, LayerBit(Layers::Obstacle))) << "wall beyond reach";
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, kForward, 4.75f, LayerBit(Layers::Obstacle))) << "exactly at reach";
  EXPECT_TRUE(Physics::Raycast({0, 1, -200}, kForward * 3.0f)) << "endless ray, unnormalised direction";
}

TEST_F(QueryTest, MaskSelectsLayers) {
  BoxCollider& wall = MakeBox("Wall", {0, 1, 5}, {4, 2, 0.5f}, Layers::Obstacle);
  // The guard's front is at z = 2.5, ahead of the wall's at 4.75, so a mask that admits both must
  // return the guard.
  SphereCollider& guard = MakeSphere("Guard", {0, 1, 3}, 0.5f, Layers::Enemy);
  struct Case {
    const char* name;
    LayerMask mask;
    Collider* expected;
  };
  const Case cases[] = {
      {"obstacles only", LayerBit(Layers::Obstacle), &wall},
      {"enemies only", LayerBit(Layers::Enemy), &guard},
      {"both: the nearer", MaskOf({Layers::Obstacle, Layers::Enemy}), &guard},
      {"all but enemies", kAllLayers & ~LayerBit(Layers::Enemy), &wall},
      {"neither", MaskOf({Layers::Player, Layers::Bush}), nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 1, 0}, kForward, hit, 10, c.mask);
    EXPECT_EQ(found ? hit.collider : nullptr, c.expected) << c.name;
  }
}

// What a view cone keeps its fan by: a stamp, and whether solids on its mask
// changed near it since.
TEST_F(QueryTest, SolidsChangedSinceSeesOnlySolidChangesOnTheMaskWithinReach) {
  BoxCollider& near = MakeBox("Near", {0, 1, 3}, {2, 2, 0.5f});
  BoxCollider& far = MakeBox("Far", {40, 1, 0}, {2, 2, 0.5f});
  BoxCollider& bush = MakeBox("Bush", {0, 1, -3}, {1, 1, 1}, Layers::Bush);
  BoxCollider& sensor = MakeBox("Sensor", {2, 1, 0}, {1, 1, 1});
  sensor.isTrigger = true;
  const LayerMask obstacles = LayerBit(Layers::Obstacle);
  const Vector3 eye{0, 1.4f, 0};
  struct Case {
    const char* name;
    std::function<void()> change;
    bool changed;
  };
  // The cases share one stage and run in order, each starting from what the last one left. The far
  // wall goes from x = 40 to 41, then to 4, where its face is 3 from the eye, and only there can
  // switching it off count as a change in reach. Reordering or removing a case can alter the later
  // answers.
  const Case cases[] = {
      {"nothing moved", [] {}, false},
      {"a wall far off moved",
       [&] {
         far.GetTransform().Translate({1, 0, 0});
       },
       false},
      {"a wall in reach moved",
       [&] {
         near.GetTransform().Translate({0.5f, 0, 0});
       },
       true},
      {"a wall moved into reach",
       [&] {
         far.GetTransform().SetPosition({4, 1, 0});
       },
       true},
      {"a bush in reach moved (not on the mask)",
       [&] {
         bush.GetTransform().Translate({0.5f, 0, 0});
       },
       false},
      {"a trigger in reach moved",
       [&] {
         sensor.GetTransform().Translate({0.5f, 0, 0});
       },
       false},
      {"a wall in reach resized",
       [&] {
         near.size = {3, 2, 0.5f};
       },
       true},
      {"a wall in reach left the mask's layer", [&] { near.GetEntity().SetLayer(Layers::Default); }, true},
      {"a wall in reach was switched off", [&] { far.SetEnabled(false); }, true},
      {"a wall joined in reach",
       [&] {
         MakeBox("New", {-2, 1, 2}, {1, 2, 1});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settles the setup or the previous case before the stamp is taken, otherwise those changes
    // would count as made after it.
    Physics::SyncTransforms();
    const std::uint64_t stamp = Physics::SolidsStamp();
    EXPECT_FALSE(Physics::SolidsChangedSince(stamp, eye, 6, obstacles));
    c.change();
    // Moves reach the physics world only at a sync, so without this one the stamp would be
    // compared with an unchanged world.
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::SolidsChangedSince(stamp, eye, 6, obstacles), c.changed);
    EXPECT_FALSE(Physics::SolidsChangedSince(Physics::SolidsStamp(), eye, 6, obstacles)) << "a fresh stamp";
  }
}

TEST_F(QueryTest, TriggersAreSeenOnlyWhenAsked) {
  BoxCollider& wall = MakeBox("Wall", {0, 1, 5}, {4, 2, 0.5f});
  // The bush lands on the Obstacle layer by default and its front, z = 1.5, is nearer than the
  // wall's. Only its trigger flag can therefore keep it out of the first ray.
  BoxCollider& bush = MakeBox("Bush", {0, 1, 2}, {1, 1, 1});
  bush.isTrigger = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, kForward, hit));
  EXPECT_EQ(hit.collider, &wall);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, kForward, hit, kInfiniteDistance, kAllLayers, true));
  EXPECT_EQ(hit.collider, &bush);
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 2}, 0.1f), std::vector<Collider*>{});
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 2}, 0.1f, kAllLayers, true), std::vector<Collider*>{&bush});
}

TEST_F(QueryTest, ExactDistancesAndNormalsOnEveryShape) {
  // A box turned about two axes, hit square on a face.
  Entity& turned = MakeEntity("Turned", {3, 1, 7});
  turned.GetTransform().SetEulerAngles({20, 35, 0});
  turned.AddComponent<BoxCollider>().size = {2, 1, 3};
  // Read after the turn, so it is the world normal of the box's +z face. That face lies half the
  // depth, 1.5, from the centre, so a ray starting 4.5 out travels 3.
  const Vector3 faceNormal = turned.GetTransform().Forward();

  MakeSphere("Ball", {-20, 0, 0}, 1);
  Entity& lying = MakeEntity("Lying", {20, 0, 5});
  CapsuleCollider& capsule = lying.AddComponent<CapsuleCollider>();
  capsule.axis = CapsuleCollider::Axis::X;
  capsule.height = 4;  // cap centres at x = 18.5 and 21.5
  Entity& stretched = MakeEntity("Stretched", {0, 0, -20});
  // Only x is scaled, yet the ray comes along z and expects 9, not 9.5: the sphere stays round and
  // its radius grows in every direction.
  stretched.GetTransform().SetLocalScale({2, 1, 1});
  stretched.AddComponent<SphereCollider>();  // radius 0.5 scaled to 1

  struct Case {
    const char* name;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
  };
  // For the cap hit from the side, the ray at x = 21.8 passes 0.3 beside the cap centre at 21.5.
  // With radius 0.5 it meets the surface sqrt(0.25 - 0.09) = 0.4 before z = 5, at 4.6, and the
  // normal is (0.3, 0, -0.4) / 0.5.
  const Case cases[] = {
      {"turned box face", Vector3(3, 1, 7) + faceNormal * 4.5f, -faceNormal, 3.0f, faceNormal},
      {"sphere", {-30, 0, 0}, kRight, 9, -kRight},
      {"capsule side", {20, 0, 0}, kForward, 4.5f, -kForward},
      {"capsule cap end", {10, 0, 5}, kRight, 8, -kRight},
      {"capsule cap from the side", {21.8f, 0, 0}, kForward, 4.6f, {0.6f, 0, -0.8f}},
      {"scaled sphere", {0, 0, -30}, kForward, 9, -kForward},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 50)) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1, 1e-4f) << c.name;
    // The directions have length 1, so the expected distance also gives the expected hit point.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + c.direction * c.distance)), 0, 1e-4f) << c.name;
  }
}

// The ray leaves the first box at z = 1, but that exit is not reported as a hit. The answer is the
// next box's front, 5 - 1 = 4.
TEST_F(QueryTest, RayStartingInsideIgnoresThatCollider) {
  MakeBox("Inside", {0, 0, 0}, {2, 2, 2});
  BoxCollider& beyond = MakeBox("Beyond", {0, 0, 5}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
  EXPECT_EQ(hit.collider, &beyond);
  EXPECT_NEAR(hit.distance, 4, 1e-5f);
}

TEST_F(QueryTest, RaycastAllAndOverlapSphere) {
  BoxCollider& near = MakeBox("Near", {0, 0, 3}, {1, 1, 1});
  BoxCollider& far = MakeBox("Far", {0, 0, 6}, {1, 1, 1});
  MakeBox("Aside", {5, 0, 3}, {1, 1, 1});
  // Stands between the two boxes and in the ray's path, so only the obstacle mask keeps it out of
  // the RaycastAll result.
  SphereCollider& guard = MakeSphere("Guard", {0, 0, 4.5f}, 0.25f, Layers::Enemy);

  const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, kForward, 10, LayerBit(Layers::Obstacle));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, &near);
  EXPECT_EQ(hits[1].collider, &far);
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-5f);

  // Touching counts; results come in joining order.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.5f}, 1), (std::vector<Collider*>{&near, &far, &guard}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.5f}, 1, LayerBit(Layers::Enemy)), std::vector<Collider*>{&guard});
  // This small sphere lies wholly inside the guard and clear of both boxes, so the mask leaves
  // nothing to find.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.5f}, 0.1f, LayerBit(Layers::Obstacle)), std::vector<Collider*>{});
  // Box corner: the closest point of the box, not its bounds, decides.
  EXPECT_EQ(Physics::OverlapSphere({0.9f, 0, 2.1f}, 0.5f, LayerBit(Layers::Obstacle)), std::vector<Collider*>{});
  // The box's nearest edge is at x = 0.5, z = 2.5. From (0.9, 2.1) it is 0.4 away on both axes,
  // about 0.57 in all and out of reach of radius 0.5, though the bounds overlap. From (0.8, 2.2)
  // it is 0.3 on both, about 0.42, and within reach.
  EXPECT_EQ(Physics::OverlapSphere({0.8f, 0, 2.2f}, 0.5f, LayerBit(Layers::Obstacle)), std::vector<Collider*>{&near});
}

TEST_F(QueryTest, DisabledOrInactiveCollidersAreAbsent) {
  BoxCollider& wall = MakeBox("Wall", {0, 0, 5}, {4, 2, 0.5f});
  // No sync follows any of these switches: enabling, disabling and activating must show in the
  // very next query.
  wall.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
  wall.SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward));

  Entity& root = MakeEntity("Root", {0, 0, 0});
  // The root sits unturned at the origin, so the wall keeps its place under it, and only the
  // root's active state can change the answer.
  wall.GetEntity().SetParent(&root);
  root.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
  EXPECT_EQ(wall.AttachedRigidbody(), nullptr);
  root.SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward));

  // The wall reference dangles from here on, so the last check may only cast a ray.
  DestroyImmediate(wall.GetEntity());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
}

TEST_F(QueryTest, MalformedQueriesHitNothing) {
  // Stands in the way of the forward rays and around the overlap centre, so an empty answer comes
  // from the malformed argument and not from an empty stage.
  MakeBox("Wall", {0, 0, 5}, {4, 2, 0.5f});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, nan, 1}));
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, kForward));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, -1));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, nan).empty());
}

// Uses a bare engine instead of the fixture, so no PhysicsWorld is added, and queries must come
// back empty rather than fail.
TEST(QueryWithoutWorld, FindsNothing) {
  Engine engine;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
}

}  // namespace
}  // namespace hb
