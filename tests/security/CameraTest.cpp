/*
 * Steps the security camera frame by frame and measures the yaw of its head: the sweep between the
 * two ends, the following of a seen hero and the way back into the range. Most tests set the sight
 * flag by hand, which separates the turning from the seeing. The last one builds the whole prefab
 * and lets its cone set the flag. Expected angles come from counting frames, at 1 degree a frame
 * for a speed of 60 and 3 for 180.
 */
#include "ConeFixture.h"

#include "engine/scene/Prefab.h"
#include "game/level/StageTemplate.h"
#include "game/security/ArcFOV.h"
#include "game/security/SecurityCamera.h"
#include "game/security/SecurityPrefabs.h"

#include <algorithm>

namespace hb::test {
namespace {

// A camera without a cone at (0, 2.5, 0): the tests set its sight flag.
// Range [-30, 30], sweeping at 1 degree a frame, following at 3.
class SecurityCameraTest : public WatcherTest {
 protected:
  SecurityCameraTest() {
    Entity& root = ActiveScene().CreateEntity("Camera");
    root.GetTransform().SetPosition({0, 2.5f, 0});
    camera = &root.AddComponent<SecurityCamera>();
    head = &ActiveScene().CreateEntity("Head", &root);
    // The head is assigned before SetParams, because SetParams also turns it.
    camera->rotatingTransf = head;
    camera->SetParams(-30, 30, true, 60, 180);
  }

  // The head's world yaw in (-180, 180].
  float HeadYaw() const { return Math::DeltaAngle(0, head->GetTransform().EulerAngles().y); }
  void FaceHead(float yaw) { head->GetTransform().SetEulerAngles({0, yaw, 0}); }
  // Puts the hero at `yaw` from the head, 4 units away.
  void PlaceHeroAtYaw(float yaw) { PlaceHero(Vector3(0, 0, 0) + Math::DirectionOfYaw(yaw) * 4.0f); }

  SecurityCamera* camera = nullptr;
  Entity* head = nullptr;
};

TEST_F(SecurityCameraTest, SetParamsFacesTheMiddleOfTheRangeAndKeepsTheHeadsPitch) {
  head->GetTransform().SetLocalEulerAngles({25, 40, 0});
  camera->SetParams(10, 70, false, 20, 50);
  // The middle of 10 and 70 is 40 and goes to the camera's own transform. The head's local yaw
  // returns to 0 so that the two do not add up.
  EXPECT_NEAR(camera->GetTransform().EulerAngles().y, 40, 1e-3f);
  const Vector3 local = head->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(local.x, 25, 1e-3f);
  EXPECT_NEAR(Math::DeltaAngle(0, local.y), 0, 1e-3f);
  EXPECT_EQ(camera->Angle1(), 10);
  EXPECT_EQ(camera->Angle2(), 70);
  EXPECT_FALSE(camera->ClockwiseFirst());
  EXPECT_EQ(camera->RotationSpeed(), 20);
  EXPECT_EQ(camera->RotationSpeedAlert(), 50);

  // With heading 90 the ends become -45 + 90 = 45 and 45 + 90 = 135, and the camera faces 90
  // between them.
  SecurityCameraData rotated;
  rotated.heading = 90;
  rotated.angle1 = -45;
  rotated.angle2 = 45;
  camera->SetParams(rotated);
  EXPECT_EQ(camera->Angle1(), 45) << "a template turned by 90 shifts the whole range by 90";
  EXPECT_EQ(camera->Angle2(), 135);
  EXPECT_NEAR(camera->GetTransform().EulerAngles().y, 90, 1e-3f);
}

TEST_F(SecurityCameraTest, SweepsBetweenItsEndsPassingEachByAtMostAStep) {
  camera->StartStage();
  float low = 0, high = 0;
  // A full sweep there and back is 120 degrees, about 120 frames, so 200 frames reach both ends
  // wherever the sweep begins.
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    low = std::min(low, HeadYaw());
    high = std::max(high, HeadYaw());
  }
  EXPECT_LT(low, -30 + 1e-3f);
  EXPECT_GT(low, -31 - 1e-3f);
  EXPECT_GT(high, 30 - 1e-3f);
  EXPECT_LT(high, 31 + 1e-3f);
}

TEST_F(SecurityCameraTest, AHeadFacingOutsideTheRangeTurnsInThroughTheNearerEnd) {
  struct Case {
    float start;
    float after10Frames;
  };
  // Ten frames turn the head 10 degrees. From 175 the end at 30 is 145 degrees away and the end at
  // -30 is 155 across the 180 seam, so the yaw falls to 165.
  for (const Case& c : {Case{100, 90}, Case{-100, -90}, Case{175, 165}}) {
    SCOPED_TRACE(c.start);
    FaceHead(c.start);
    camera->Patrol();
    Frames(10);
    EXPECT_NEAR(HeadYaw(), c.after10Frames, 1e-2f);
  }
}

TEST_F(SecurityCameraTest, EqualEndsFlipTheSweepEveryFrame) {
  camera->SetParams(20, 20, true, 60, 180);
  camera->StartStage();
  Frames(2);
  float previous = HeadYaw();
  for (int frame = 0; frame < 6; ++frame) {
    Frames(1);
    // With no width to sweep, each step of 1 degree passes the end and the next one comes back, so
    // the head moves on every frame but stays within 1 degree of 20.
    EXPECT_NEAR(std::abs(HeadYaw() - previous), 1, 1e-2f);
    EXPECT_NEAR(HeadYaw(), 20, 1 + 1e-2f);
    previous = HeadYaw();
  }
}

TEST_F(SecurityCameraTest, FollowingStopsExactlyAtTheEndOfTheRange) {
  struct Case {
    float heroYaw;
    float headYaw;
  };
  // Heroes at 80 and -70 lie outside the range, so the head stops at the end on their side. At 170
  // the end at 30 is nearer, 140 degrees against 160. At 12 the head reaches the hero himself.
  for (const Case& c : {Case{80, 30}, Case{-70, -30}, Case{12, 12}, Case{170, 30}}) {
    SCOPED_TRACE(c.heroYaw);
    // The previous case left the flag set, and the camera has to start this one unseeing.
    camera->IsPlayerInSight = false;
    FaceHead(0);
    camera->StartStage();
    PlaceHeroAtYaw(c.heroYaw);
    camera->IsPlayerInSight = true;
    // The longest turn is 30 degrees, ten frames at the alert speed, so the rest shows that the
    // head holds still once there.
    Frames(60);
    EXPECT_NEAR(HeadYaw(), c.headYaw, 1e-3f);
  }
}

TEST_F(SecurityCameraTest, LosingTheHeroReturnsToTheSweep) {
  camera->StartStage();
  PlaceHeroAtYaw(80);
  camera->IsPlayerInSight = true;
  Frames(30);
  ASSERT_NEAR(HeadYaw(), 30, 1e-3f);
  camera->IsPlayerInSight = false;
  // Leaves time for the change of state before one step is measured; a camera still following at
  // the alert speed would move 3 degrees, not 1.
  Frames(2);
  const float before = HeadYaw();
  Frames(1);
  EXPECT_NEAR(std::abs(HeadYaw() - before), 1, 1e-2f) << "sweeping at rotationSpeed again";
}

TEST_F(SecurityCameraTest, AFollowingHeadOutsideItsRangeTurnsBackAtSweepSpeedFirst) {
  FaceHead(100);
  PlaceHeroAtYaw(80);
  camera->IsPlayerInSight = true;
  camera->Patrol();  // sees at once: follows from the first frame
  // From 100 ten frames at 1 degree give 90; the alert speed would give 70.
  Frames(10);
  EXPECT_NEAR(HeadYaw(), 90, 1e-2f) << "the way back runs at rotationSpeed, not the alert speed";
  camera->IsPlayerInSight = false;
  // Fifty more frames take the head from 90 to 40, straight past the hero's yaw of 80, so it is
  // heading for the range and not for him.
  Frames(50);
  EXPECT_NEAR(HeadYaw(), 40, 1e-2f) << "the sight flag is not looked at on the way back";
  Frames(11);
  EXPECT_LE(HeadYaw(), 30 + 1e-2f);
}

TEST_F(WatcherTest, ACameraPrefabFollowsTheHeroItsConeSees) {
  // Uses the plain watcher fixture, so here only the cone can raise the sight flag.
  const Prefab prefab("SecurityCamera", [](Entity& root) { BuildSecurityCamera(root, SecurityCameraTuning()); });
  Entity* root = ActiveScene().Instantiate(prefab);
  root->GetTransform().SetPosition({0, 2.5f, 0});
  SecurityCamera& camera = *root->GetComponent<SecurityCamera>();
  camera.SetParams(-40, 40, true, 30, 120);
  camera.StartStage();
  ArcFOV& cone = *camera.fovTransf->GetComponent<ArcFOV>();
  // The sight test and the drawn fan have separate heights: the cone object stands at
  // kViewConeHeight while its mesh is placed at fanHeight.
  EXPECT_NEAR(cone.GetTransform().Position().y, kViewConeHeight, 1e-4f);
  EXPECT_NEAR(cone.meshRenderer->GetTransform().Position().y, ViewConeTuning().fanHeight, 1e-4f)
      << "drawn on the floor";

  // Yaw 25 lies inside the range of -40 to 40, so the head can point right at the hero instead of
  // stopping at an end.
  PlaceHero(Math::DirectionOfYaw(25) * 4.0f);
  Frames(90);
  EXPECT_TRUE(camera.IsPlayerInSight);
  EXPECT_EQ(cone.meshRenderer->material, cone.matRed);
  EXPECT_NEAR(Math::DeltaAngle(0, camera.rotatingTransf->GetTransform().EulerAngles().y), 25, 0.5f);
}

}  // namespace
}  // namespace hb::test
