/*
 * Checks the angle conventions of Math and the placement rules of Transform. The Math tests fix
 * the meaning of yaw and pitch and the range of returned angles; the Transform tests rely on these
 * when they turn a parent and predict where its children land. The rest covers reparenting, world
 * placements kept between queries, lookup by path, and the version number that tells other code
 * whether a placement may have changed.
 */
#include "engine/core/Math.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace hb {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Yaw 0 faces +z and grows towards +x, so the facing is (sin yaw, 0, cos yaw): 30 degrees gives
// (0.5, 0, 0.866). YawOf answers from 0 up, hence 270 and not -90 for -x.
TEST(MathTest, YawFacesSinCos) {
  ExpectNear(Math::FromEuler({0, 0, 0}) * kForward, {0, 0, 1});
  ExpectNear(Math::FromEuler({0, 90, 0}) * kForward, {1, 0, 0});
  ExpectNear(Math::FromEuler({0, 180, 0}) * kForward, {0, 0, -1});
  ExpectNear(Math::FromEuler({0, 90, 0}) * kRight, {0, 0, -1});
  ExpectNear(Math::DirectionOfYaw(30), {0.5f, 0, 0.8660254f});
  EXPECT_NEAR(Math::YawOf({1, 0, 0}), 90, 1e-4);
  EXPECT_NEAR(Math::YawOf({-1, 0, 0}), 270, 1e-4);
}

TEST(MathTest, PositivePitchLooksDown) {
  ExpectNear(Math::FromEuler({90, 0, 0}) * kForward, {0, -1, 0});
  // The facing drops by sin 30 = 0.5 and keeps cos 30 = 0.866 along +z.
  ExpectNear(Math::FromEuler({30, 0, 0}) * kForward, {0, -0.5f, 0.8660254f});
}

TEST(MathTest, EulerRoundTripsIntoZeroTo360) {
  const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 359, 0}, {45, 200, 10}, {350, 5, 355}};
  for (const Vector3& angles : cases) {
    const Vector3 back = Math::ToEuler(Math::FromEuler(angles));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
    // Different angle triples can describe one rotation, so the rotations are compared, not the
    // angles. A quaternion and its negative also turn alike, so the dot product may be 1 or -1,
    // and its absolute value is tested.
    const Quaternion a = Math::FromEuler(angles), b = Math::FromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-5) << angles.x << "," << angles.y << "," << angles.z;
  }
  ExpectNear(Math::ToEuler(Math::FromEuler({-10, -20, 0})), {350, 340, 0}, 1e-3f);
}

// The result is the signed turn from the first angle to the second: from 350 to 10 the raw
// difference of -340 becomes +20. A half turn comes out as +180, not -180.
TEST(MathTest, DeltaAngleTakesTheShortWay) {
  EXPECT_FLOAT_EQ(Math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Math::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Math::DeltaAngle(0, 180), 180);
}

using TransformTest = test::EngineTest;

TEST_F(TransformTest, ParentingKeepsOrResetsWorldPlacement) {
  Entity& parent = ActiveScene().CreateEntity("parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});

  Entity& kept = ActiveScene().CreateEntity("kept");
  kept.GetTransform().SetPosition({10, 0, 5});
  // Keeping the world placement means new local values. Under this parent the offset (0, 0, 5)
  // becomes (-2.5, 0, 0), since world +z is the parent's local -x and its scale of 2 halves
  // lengths; the local scale becomes 0.5.
  kept.GetTransform().SetParent(&parent.GetTransform(), true);
  ExpectNear(kept.GetTransform().Position(), {10, 0, 5});
  ExpectNear(kept.GetTransform().LossyScale(), {1, 1, 1});
  EXPECT_NEAR(kept.GetTransform().EulerAngles().y, 0, 1e-3);

  Entity& reset = ActiveScene().CreateEntity("reset");
  reset.GetTransform().SetLocalPosition({0, 0, 1});
  reset.GetTransform().SetParent(&parent.GetTransform(), false);
  ExpectNear(reset.GetTransform().LocalPosition(), {0, 0, 1});
  // Local +z of a parent turned to +x with scale 2 lands 2 units along +x.
  ExpectNear(reset.GetTransform().Position(), {12, 0, 0});
  ExpectNear(reset.GetTransform().Forward(), {1, 0, 0});

  // The way back undoes the steps in reverse: (12, 0, 0) less the parent's position is (2, 0, 0),
  // turned back it is (0, 0, 2), and divided by the scale it is (0, 0, 1).
  ExpectNear(parent.GetTransform().InverseTransformPoint(reset.GetTransform().Position()), {0, 0, 1});
}

// World placements are kept between queries: each change anywhere above a
// transform must still show in its next answer.
TEST_F(TransformTest, AKeptWorldPlacementFollowsEveryChangeAbove) {
  Entity& stage = ActiveScene().CreateEntity("stage");
  Entity& room = ActiveScene().CreateEntity("room", &stage);
  Entity& other = ActiveScene().CreateEntity("other");
  Entity& prop = ActiveScene().CreateEntity("prop", &room);
  room.GetTransform().SetLocalPosition({1, 0, 0});
  prop.GetTransform().SetLocalPosition({0, 0, 1});
  other.GetTransform().SetPosition({0, 5, 0});
  const Transform& place = prop.GetTransform();
  // The changes add up, so a position holds only after all the steps before it. Turning the stage,
  // for example, takes the prop's offset (1, 0, 1) to (1, 0, -1), and with the stage at x = 10
  // that gives (11, 0, -1). Reordering the steps means working out the positions anew.
  struct Step {
    const char* what;
    std::function<void()> change;
    Vector3 position;
  };
  // clang-format off
  const Step steps[] = {
      {"as built", [] {}, {1, 0, 1}},
      {"the stage moved", [&] { stage.GetTransform().SetPosition({10, 0, 0}); }, {11, 0, 1}},
      {"the stage turned", [&] { stage.GetTransform().SetEulerAngles({0, 90, 0}); }, {11, 0, -1}},
      {"the room scaled", [&] { room.GetTransform().SetLocalScale({2, 2, 2}); }, {12, 0, -1}},
      {"the room moved to another parent", [&] { room.GetTransform().SetParent(&other.GetTransform(), false); },
       {1, 5, 2}},
      {"the new parent moved", [&] { other.GetTransform().Translate({0, 1, 0}); }, {1, 6, 2}},
      {"the prop itself moved", [&] { prop.GetTransform().SetLocalPosition({0, 0, 2}); }, {1, 6, 4}},
  };
  // clang-format on
  for (const Step& step : steps) {
    step.change();
    // Three ways of asking for the same point, so that a stale answer in one of them shows. The
    // queries also leave a freshly computed placement behind for the next step to outdate.
    ExpectNear(place.Position(), step.position);
    ExpectNear(place.TransformPoint({0, 0, 0}), step.position);
    ExpectNear(Vector3(place.LocalToWorld() * Vector4(0, 0, 0, 1)), step.position);
    if (HasFailure()) {
      ADD_FAILURE() << "after: " << step.what;
      // Later steps build on this one and would likely fail as well, so the test stops at the
      // first and names it.
      return;
    }
  }
}

TEST_F(TransformTest, FindByPathAndLookAt) {
  Entity& root = ActiveScene().CreateEntity("Canvas");
  Entity& popup = ActiveScene().CreateEntity("Popup", &root);
  Entity& button = ActiveScene().CreateEntity("Button", &popup);
  EXPECT_EQ(ActiveScene().Find("Canvas/Popup/Button"), &button);
  EXPECT_EQ(ActiveScene().Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(button.Path(), "Canvas/Popup/Button");

  // The root stands at the origin, so looking at -x is a yaw of 270.
  root.GetTransform().LookAt({-5, 0, 0});
  EXPECT_NEAR(root.GetTransform().EulerAngles().y, 270, 1e-3);
}

// The physics world reuses a collider's pose while the versions of its
// transform and every ancestor hold, so every change of placement or parent
// must bump the version, and reading must not.
TEST_F(TransformTest, VersionGrowsOnEveryChangeOfPlacementOrParentOnly) {
  Entity& holder = ActiveScene().CreateEntity("holder");
  holder.GetTransform().SetPosition({3, 0, 0});
  Entity& e = ActiveScene().CreateEntity("e");
  Transform& t = e.GetTransform();
  // The changes run in order on one transform. The holder must be the parent before the move to a
  // root, so that this move is a real change of parent.
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // clang-format off
  const Change changes[] = {
      {"SetLocalPosition", [&] { t.SetLocalPosition({1, 2, 3}); }},
      {"SetLocalRotation", [&] { t.SetLocalRotation(Math::FromEuler({0, 30, 0})); }},
      {"SetLocalScale", [&] { t.SetLocalScale({2, 2, 2}); }},
      {"SetLocalEulerAngles", [&] { t.SetLocalEulerAngles({10, 0, 0}); }},
      {"SetPosition", [&] { t.SetPosition({0, 1, 0}); }},
      {"SetRotation", [&] { t.SetRotation(Math::FromEuler({0, 90, 0})); }},
      {"SetEulerAngles", [&] { t.SetEulerAngles({0, 45, 0}); }},
      {"SetPositionAndRotation", [&] { t.SetPositionAndRotation({1, 1, 1}, Quaternion(1, 0, 0, 0)); }},
      {"Translate", [&] { t.Translate({0, 0, 1}); }},
      {"LookAt", [&] { t.LookAt({10, 0, 0}); }},
      {"SetParent keeping world", [&] { t.SetParent(&holder.GetTransform(), true); }},
      {"SetParent to a root", [&] { e.SetParent(nullptr); }},
      {"SetParent keeping local", [&] { e.SetParent(&holder, false); }},
  };
  // clang-format on
  for (const Change& change : changes) {
    const std::uint64_t before = t.Version();
    change.apply();
    // Only growth is required, so a setter that changes several things may raise the version by
    // more than one.
    EXPECT_GT(t.Version(), before) << change.name;
  }

  const std::uint64_t settled = t.Version();
  const Vector3 point{1, 2, 3};
  // The results are dropped on purpose: the calls matter only for leaving the version alone, even
  // where they have to work out a world placement first.
  t.Position();
  t.Rotation();
  t.LossyScale();
  t.EulerAngles();
  t.Forward();
  t.LocalToWorld();
  t.WorldToLocal();
  t.TransformPoint(point);
  t.InverseTransformPoint(point);
  t.Parent();
  EXPECT_EQ(t.Version(), settled) << "reads change nothing";
}

}  // namespace
}  // namespace hb
