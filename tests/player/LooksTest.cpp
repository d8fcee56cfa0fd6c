// The hero's skins, the vehicle and the camera shake.

#include "HeroFixture.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/CameraShakeControl.h"
#include "game/player/GameplayVehicle.h"
#include "game/player/PlayerAvatar.h"
#include "game/prefabs/HeroModel.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::HeroTest;

// Skins are looked up by the Skin enum's value, which doubles as the index into playerSkins.
class LooksTest : public HeroTest {
 protected:
  PlayerAvatar& Avatar() const { return *hero->Avatar(); }
  PlayerSkin& SkinAt(int index) const { return *Avatar().playerSkins[index]; }
  // Reads the material from the body's renderer, so the tests check what is drawn and not what the
  // skin has stored.
  std::shared_ptr<Material> BodyMaterial() const { return Avatar().smr->body->GetComponent<MeshRenderer>()->material; }
};

// For the ninja, accessoriesObjs[0] is the back weapon and follows ToggleBackWeapon. For Superman
// the same slot holds the cape, so the toggle must change only backWeaponOn and leave the piece
// showing.
TEST_F(LooksTest, SupermansFirstPieceIsNeverABackWeapon) {
  Avatar().ChangeSkin(static_cast<int>(Skin::Superman));
  PlayerSkin& superman = SkinAt(static_cast<int>(Skin::Superman));
  ASSERT_FALSE(superman.accessoriesObjs.empty());
  Entity& cape = *superman.accessoriesObjs[0];
  EXPECT_TRUE(cape.ActiveSelf());
  superman.ToggleBackWeapon(false);
  EXPECT_TRUE(cape.ActiveSelf()) << "the cape stays";
  EXPECT_FALSE(superman.backWeaponOn) << "the request is still recorded";
  superman.ToggleBackWeapon(true);
  EXPECT_TRUE(superman.backWeaponOn);

  Avatar().ChangeSkin(static_cast<int>(Skin::Ninja));
  EXPECT_FALSE(cape.ActiveSelf()) << "the old skin's pieces go";
  PlayerSkin& ninja = SkinAt(static_cast<int>(Skin::Ninja));
  Entity& backSword = *ninja.accessoriesObjs[0];
  EXPECT_TRUE(backSword.ActiveSelf());
  ninja.ToggleBackWeapon(false);
  EXPECT_FALSE(backSword.ActiveSelf());
  // Showing all the pieces must not bring back the sword that was put away just before;
  // backWeaponOn decides for that slot.
  ninja.ToggleAccesories(true);
  EXPECT_FALSE(backSword.ActiveSelf()) << "showing the pieces keeps the back weapon's state";
}

TEST_F(LooksTest, SkinWithoutAHandWeaponIgnoresWeaponRequests) {
  PlayerSkin& superman = SkinAt(static_cast<int>(Skin::Superman));
  EXPECT_FALSE(superman.handWeaponObj);
  superman.ToggleWeapon(true);  // nothing to show, nothing breaks

  PlayerSkin& samurai = SkinAt(static_cast<int>(Skin::Samurai));
  ASSERT_TRUE(samurai.handWeaponObj);
  samurai.ToggleWeapon(true);
  EXPECT_TRUE(samurai.handWeaponObj->ActiveSelf());
  samurai.ToggleWeapon(false);
  EXPECT_FALSE(samurai.handWeaponObj->ActiveSelf());
}

// Invisibility swaps the materials on the renderers, so a skin put on meanwhile must take the
// invisible material too, on its body and its extra pieces. Becoming visible then has to restore
// the new skin's materials, not those of the skin worn when he vanished.
TEST_F(LooksTest, ASkinChangeWhileInvisibleStaysInvisible) {
  hero->SetInvisible(true);
  EXPECT_EQ(BodyMaterial(), Avatar().inviMat);

  Avatar().ChangeSkin(static_cast<int>(Skin::GhostRider));
  PlayerSkin& rider = SkinAt(static_cast<int>(Skin::GhostRider));
  EXPECT_EQ(BodyMaterial(), Avatar().inviMat);
  ASSERT_FALSE(rider.invisibleObjects.empty());
  for (const Ref<PlayerInvisibleObject>& piece : rider.invisibleObjects)
    EXPECT_EQ(piece->meshRend->material, Avatar().inviMat) << piece->GetEntity().Path();
  // The mesh changes at once even though the material does not. The cast relies on the hero's
  // model being a HeroModel, whose looks are indexed by skin.
  EXPECT_EQ(Avatar().smr->head->GetComponent<MeshRenderer>()->mesh,
            static_cast<HeroModel&>(*Avatar().smr).looks[static_cast<int>(Skin::GhostRider)].meshes.head);

  hero->SetInvisible(false);
  EXPECT_EQ(BodyMaterial(), rider.material);
  for (const Ref<PlayerInvisibleObject>& piece : rider.invisibleObjects)
    EXPECT_EQ(piece->meshRend->material, piece->originalMaterial) << piece->GetEntity().Path();
}

TEST_F(LooksTest, TheHeroWearsTheEquippedSkinAndAStageStartPutsTheSwordsAway) {
  // The equipped skin is read when a hero starts, and the fixture's hero has already started. So
  // the record is changed first, and a second hero is built and given one frame.
  PlayerDataManager::PlayerData().equippedSkin = static_cast<int>(Skin::Cowboy);
  Player& other = BuildHero(ActiveScene().CreateEntity("OtherHero"), tuning);
  Frames(1);
  EXPECT_EQ(other.Avatar()->CurrentSkinIndex, static_cast<int>(Skin::Cowboy));

  PlayerSkin& cowboy = *other.Avatar()->CurrentSkin();
  // Both weapons are brought out first, so that the checks after StartLevel show it putting them
  // away.
  cowboy.ToggleWeapon(true);
  cowboy.ToggleBackWeapon(true);
  other.StartLevel();
  EXPECT_FALSE(cowboy.handWeaponObj->ActiveSelf());
  EXPECT_FALSE(cowboy.accessoriesObjs[0]->ActiveSelf());
  EXPECT_FALSE(cowboy.backWeaponOn);
}

class VehicleTest : public HeroTest {
 protected:
  VehicleTest() {
    VehicleTuning boat;
    boat.offsetStart = {1, 0.5f, 2};
    boat.travelDistance = 12;
    vehicle = &BuildGameplayVehicle(ActiveScene().CreateEntity("Boat"), 2, boat, true);
  }
  // The hull moves on its own transform under the vehicle, so a ride shows here while the
  // vehicle's own position stays where it was docked.
  Vector3 HullPosition() const { return vehicle->movingTransf->GetTransform().Position(); }

  GameplayVehicle* vehicle = nullptr;
};

// The offset is (1, 0.5, 2). At the start, z is -3 + 2 = -1; at the end it is subtracted, 80 - 2 =
// 78, while x and y are added at both docks.
TEST_F(VehicleTest, DocksAtTheLevelsEnds) {
  vehicle->DockAtStartPoint({0, 0, -3});
  EXPECT_EQ(vehicle->GetTransform().Position(), Vector3(1, 0.5f, -1));
  vehicle->DockAtEndPoint({0, 0, 80});
  EXPECT_EQ(vehicle->GetTransform().Position(), Vector3(1, 0.5f, 78)) << "the end dock mirrors the offset along z";
  auto levelWater = std::make_shared<Material>();
  vehicle->SetupWaterMat(levelWater);
  EXPECT_EQ(vehicle->waterMR->material, levelWater);
}

TEST_F(VehicleTest, ShowcaseCloseupAndBackToTheLevel) {
  // The hero changes skin before the close-up is shown, because that call is what dresses the
  // rider.
  hero->Avatar()->ChangeSkin(static_cast<int>(Skin::Joker));
  vehicle->ShowCloseupView();
  EXPECT_EQ(vehicle->GetTransform().Position(), GameplayVehicle::kShowcasePosition);
  EXPECT_NEAR(vehicle->GetTransform().EulerAngles().y, 180, 1e-3f);
  for (const Ref<Entity>* part : {&vehicle->endGamePackObj, &vehicle->girlObj, &vehicle->waterObj, &vehicle->camObj})
    EXPECT_TRUE((*part)->ActiveSelf());
  EXPECT_TRUE(vehicle->anim->Enabled()) << "the boat rocks in the showcase";
  PlayerSkin& seated = *vehicle->playerSkin->CurrentSkin();
  EXPECT_EQ(seated.index, static_cast<int>(Skin::Joker)) << "the rider wears the hero's skin";
  EXPECT_FALSE(seated.backWeaponOn);

  // Ten frames leave a one-second ride unfinished, so HideAfterIntro has to cancel it as well as
  // put the hull back.
  vehicle->RideAway(0);
  Frames(10);
  vehicle->HideAfterIntro();
  EXPECT_EQ(vehicle->GetTransform().Position(), GameplayVehicle::kShowcasePosition)
      << "parked away from the stages, not beside the girl";
  // This is the identity rotation, w first: the half turn made for the showcase is undone.
  EXPECT_EQ(vehicle->GetTransform().Rotation(), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(vehicle->movingTransf->GetTransform().LocalPosition(), Vector3(0)) << "the hull is back";
  EXPECT_FALSE(vehicle->endGamePackObj->ActiveSelf());
  EXPECT_FALSE(vehicle->camObj->ActiveSelf());
  EXPECT_FALSE(vehicle->anim->Enabled());
  const Vector3 resting = HullPosition();
  // Sixty frames are longer than the rest of the ride, so a ride still running would show as
  // movement.
  Frames(60);
  EXPECT_EQ(HullPosition(), resting) << "the interrupted ride does not go on";
}

// At 60 frames a second the half-second delay ends at frame 30 and the ride at frame 90. The hull
// heads towards -z over 12 units, 0.2 a frame. After 60 frames it should be 6 units along, give or
// take two frames' travel (0.4); after 120 it must have stopped no more than 0.2 short of the end.
TEST_F(VehicleTest, RideAwayCoversItsTravelInOneSecondNeverPassingIt) {
  const Vector3 a = HullPosition();
  vehicle->RideAway(0.5f);
  Frames(29);
  EXPECT_EQ(HullPosition(), a) << "waits its delay";
  Frames(31);
  const float b = a.z - vehicle->travelDistance;
  EXPECT_NEAR(HullPosition().z, a.z - vehicle->travelDistance / 2, vehicle->travelDistance / 30)
      << "half way after half a second";
  Frames(60);
  EXPECT_GE(HullPosition().z, b);
  EXPECT_LE(HullPosition().z, b + vehicle->travelDistance / 60) << "the last step lands within a step of the end";
  EXPECT_EQ(HullPosition().x, a.x);
}

class CameraShakeTest : public test::EngineTest {
 protected:
  CameraShakeTest() {
    Entity& rig = ActiveScene().CreateEntity("Camera");
    rig.GetTransform().SetLocalPosition({0, 3, -2});
    shake = &rig.AddComponent<CameraShakeControl>();
  }
  // Height above or below the resting y of 3 set in the constructor; negative while the rig dips.
  float Offset() const { return shake->GetTransform().LocalPosition().y - 3; }

  CameraShakeControl* shake = nullptr;
};

// Each Shake(1) adds 0.05 to the amplitude and 0.5 s to the time. Twelve calls would bring the
// amplitude to 0.6, but it stops at MaxRicher.
TEST_F(CameraShakeTest, ShakesAddUpWithTheAmplitudeCapped) {
  EXPECT_EQ(CameraShakeControl::Instance(), shake);
  shake->Shake(1);
  EXPECT_FLOAT_EQ(shake->richter, 0.05f);
  EXPECT_FLOAT_EQ(shake->time, 0.5f);
  shake->Shake(1);
  EXPECT_FLOAT_EQ(shake->richter, 0.1f);
  EXPECT_FLOAT_EQ(shake->time, 1.0f);
  for (int i = 0; i < 10; ++i) shake->Shake(1);
  EXPECT_FLOAT_EQ(shake->richter, shake->MaxRicher);

  // Half a second is sampled while the shake is still running, keeping the extremes because a
  // single frame could catch the rig near its resting height.
  float highest = 0, lowest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    highest = std::max(highest, Offset());
    lowest = std::min(lowest, Offset());
  }
  EXPECT_GT(highest, 0.01f);
  EXPECT_LT(lowest, -0.01f) << "the rig bounces both ways";
  EXPECT_LE(highest, shake->MaxRicher);

  // Twelve shakes of 0.5 s add up to 6 s at most; the 30 frames above and these 8 s outlast that.
  Frames(8 * 60);
  EXPECT_NEAR(Offset(), 0, 1e-4f) << "back at rest once the time is spent";
  EXPECT_NEAR(shake->GetTransform().LocalPosition().z, -2, 1e-6f);
}

}  // namespace
}  // namespace hb
