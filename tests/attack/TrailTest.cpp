/*
 * Moves a blade frame by frame and checks the ribbon mesh its trail builds, then checks separately
 * that a weapon pack shows one model at a time. Each trail test sets its options while the blade
 * is inactive, calls Enable(), and then uses Step() to move the blade and run a frame. The trail
 * turns the two end points into recorded points, and those into two vertices each. Positions,
 * colours and expiry are therefore all predictable from the number of frames run.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Platform.h"
#include "game/player/ThrowingWeaponPack.h"
#include "game/player/TrajectoryTrail.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb::test {
namespace {

// The two colours differ in alpha as well, so a gradient between them also tests that transparency
// is blended.
const Vector4 kRed{1, 0, 0, 1};
const Vector4 kBlue{0, 0, 1, 0};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectNear(const Vector4& actual, const Vector4& expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

// A blade whose trail runs from its hilt (0.5 below it) to its tip (0.5
// above), under a rendering camera. The trail is set up before it is enabled.
class TrailTest : public EngineTest {
 protected:
  // The blade starts inactive so that adding the trail does not enable it before its end points
  // exist. Hilt and tip are children of the blade and follow when it is moved.
  TrailTest() {
    AddNullRenderer(engine);
    camera = &ActiveScene().CreateEntity("Camera").AddComponent<Camera>();
    blade = &ActiveScene().CreateEntity("Blade");
    blade->SetActive(false);
    Entity& hilt = ActiveScene().CreateEntity("Hilt", blade);
    hilt.GetTransform().SetLocalPosition({0, -0.5f, 0});
    Entity& tip = ActiveScene().CreateEntity("Tip", blade);
    tip.GetTransform().SetLocalPosition({0, 0.5f, 0});
    trail = &blade->AddComponent<TrajectoryTrail>();
    trail->endPoint0 = &hilt;
    trail->endPoint1 = &tip;
  }

  void Enable() { blade->SetActive(true); }
  // The move comes before the frame, so the frame records the new place. The first recorded point
  // is therefore one step away from the start, not at it.
  void Step(const Vector3& move) {
    blade->GetTransform().Translate(move);
    Frames(1);
  }
  const Mesh& TrailMesh() const { return *trail->trailMesh; }

  Camera* camera = nullptr;
  Entity* blade = nullptr;
  TrajectoryTrail* trail = nullptr;
};

TEST_F(TrailTest, RibbonRunsThroughTheRecordedEdgesFadingWithAge) {
  trail->colors = {kRed, kBlue};
  Enable();
  ASSERT_TRUE(trail->trailObject);
  EXPECT_EQ(trail->trailObject->Parent(), nullptr);
  EXPECT_EQ(trail->trailObject->Name(), "Trail");
  EXPECT_EQ(TrailMesh().name, "BladeTrailMesh");
  EXPECT_EQ(trail->trailObject->GetComponent<MeshRenderer>()->mesh, trail->trailMesh);

  // Four points give 4 * 2 = 8 vertices, and the 3 quads between them give 3 * 6 = 18 indices.
  for (int i = 0; i < 4; ++i) Step({0.5f, 0, 0});
  ASSERT_EQ(trail->points.size(), 4u);
  const Mesh& mesh = TrailMesh();
  ASSERT_EQ(mesh.positions.size(), 8u);
  ASSERT_EQ(mesh.colors.size(), 8u);
  ASSERT_EQ(mesh.uvs.size(), 8u);
  ASSERT_EQ(mesh.indices.size(), 18u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // Points are stored oldest first: k = 0 lies at x = 0.5 and k = 3 at x = 2.
    const float x = 0.5f * static_cast<float>(k + 1);
    ExpectNear(mesh.positions[2 * k], {x, -0.5f, 0});
    ExpectNear(mesh.positions[2 * k + 1], {x, 0.5f, 0});
    EXPECT_FLOAT_EQ(mesh.uvs[2 * k].x, static_cast<float>(k) / 4);
    EXPECT_EQ(mesh.uvs[2 * k].y, 0);
    EXPECT_EQ(mesh.uvs[2 * k + 1].y, 1);
  }
  // The first quad is two triangles sharing the edge between vertices 1 and 2. Even vertices are
  // on the hilt side, odd ones on the tip side.
  EXPECT_EQ(std::vector<uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6),
            (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));
  // The newest point is red; the oldest, three frames old, a twentieth of the way to blue.
  ExpectNear(mesh.colors[6], kRed);
  ExpectNear(mesh.colors[0], glm::mix(kRed, kBlue, 3.0f / 60));
  ExpectNear(mesh.colors[1], mesh.colors[0]);
}

TEST_F(TrailTest, SmallMovesCarryTheNewestPointAlong) {
  Enable();
  Step({1, 0, 0});
  Step({1, 0, 0});
  // From here x runs 2.05, 2.09, 2.29. The two small steps shift the second point instead of
  // adding one; the step of 0.2 adds the third.
  Step({0.05f, 0, 0});
  ASSERT_EQ(trail->points.size(), 2u);
  ExpectNear(trail->points.back().position1, {2.05f, 0.5f, 0});
  Step({0.04f, 0, 0});
  EXPECT_EQ(trail->points.size(), 2u) << "still within minVertexDistance of the last recorded point";
  ExpectNear(trail->points.back().position0, {2.09f, -0.5f, 0});
  Step({0.2f, 0, 0});
  EXPECT_EQ(trail->points.size(), 3u);
  // No gradient: white, fading out with age.
  ExpectNear(TrailMesh().colors.back(), Vector4(1));
}

TEST_F(TrailTest, SizesWidenTheRibbonBeyondItsEdges) {
  trail->sizes = {2};
  trail->colors = {kBlue};
  Enable();
  Step({1, 0, 0});
  Step({1, 0, 0});
  // The edge runs from -0.5 to 0.5. A size of 2 is split between its ends, one unit each, giving
  // -1.5 to 1.5.
  ExpectNear(TrailMesh().positions[0], {1, -1.5f, 0});
  ExpectNear(TrailMesh().positions[1], {1, 1.5f, 0});
  ExpectNear(TrailMesh().colors[0], kBlue);
}

TEST_F(TrailTest, PointsExpireAndAnAutoDestructingTrailGoesWithItsOwner) {
  trail->lifeTime = 0.5f;
  trail->autoDestruct = true;
  Enable();
  Step({1, 0, 0});
  Step({1, 0, 0});
  trail->SetEmit(false);
  Step({1, 0, 0});
  EXPECT_EQ(trail->points.size(), 2u) << "no new points once it stops emitting";
  // Both references are taken while the entities still exist; they test false once the entities
  // are destroyed, which a raw pointer could not show.
  Ref<Entity> ribbon = trail->trailObject;
  Ref<Entity> owner = blade;
  // The lifetime of 0.5 s is 30 frames, so 60 leave ample room, and the loop ends as soon as the
  // owner is gone.
  for (int i = 0; i < 60 && owner; ++i) Frames(1);
  EXPECT_FALSE(owner);
  EXPECT_FALSE(ribbon);
}

TEST_F(TrailTest, ExpiredPointsLeaveAnEmptyMesh) {
  trail->lifeTime = 0.26f;  // between 15 and 16 frames
  Enable();
  Step({1, 0, 0});
  Step({1, 0, 0});
  EXPECT_FALSE(TrailMesh().positions.empty());
  trail->SetEmit(false);
  // The older point is now 16 frames old (0.267 s) and has expired; the newer is 15 frames old
  // (0.25 s) and is still there.
  Frames(15);
  EXPECT_EQ(trail->points.size(), 1u);
  EXPECT_TRUE(TrailMesh().positions.empty()) << "one point is no ribbon";
  Frames(2);
  EXPECT_TRUE(trail->points.empty());
  EXPECT_TRUE(blade->ActiveSelf()) << "without autoDestruct the owner stays";
}

TEST_F(TrailTest, NothingIsRecordedWithoutACameraAndTheRibbonGoesWhenDisabled) {
  camera->SetEnabled(false);
  Enable();
  Step({1, 0, 0});
  Step({1, 0, 0});
  EXPECT_TRUE(trail->points.empty());

  Ref<Entity> ribbon = trail->trailObject;
  // The ribbon has no parent, so it does not go inactive with the blade: the trail has to remove
  // it itself.
  blade->SetActive(false);
  Frames(1);
  EXPECT_FALSE(ribbon);
}

TEST(ThrowingWeaponPack, ShowsAtMostOneModel) {
  Engine engine;
  Log::SetConsoleEnabled(false);
  Entity& root = engine.Scenes().ActiveScene().CreateEntity("Pack");
  ThrowingWeaponPack& pack = BuildThrowingWeaponPack(root);
  ASSERT_EQ(static_cast<int>(pack.weaponMeshObjs.size()), ThrowingWeaponPack::WeaponCount());
  auto shown = [&] {
    int count = 0;
    for (const Ref<Entity>& model : pack.weaponMeshObjs) count += model->ActiveSelf() ? 1 : 0;
    return count;
  };
  EXPECT_EQ(shown(), 0);
  // Two calls in a row, without Clear() between them, show that choosing a model hides the
  // previous one.
  pack.SetWeaponIndex(3);
  pack.SetWeaponIndex(1);
  EXPECT_EQ(pack.WeaponIndex(), 1);
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(pack.weaponMeshObjs[1]->ActiveSelf());
  pack.Clear();
  EXPECT_EQ(pack.WeaponIndex(), -1);
  EXPECT_EQ(shown(), 0);

  LogCapture log;
  // The count is one past the last valid index. The call is logged and leaves the pack as Clear()
  // left it, at -1 with nothing shown.
  pack.SetWeaponIndex(ThrowingWeaponPack::WeaponCount());
  EXPECT_TRUE(log.Contains("no model for weapon 6"));
  EXPECT_EQ(pack.WeaponIndex(), -1);
  EXPECT_EQ(shown(), 0);
  pack.Inactive();
  EXPECT_FALSE(root.ActiveSelf());
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace hb::test
