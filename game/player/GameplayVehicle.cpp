#include "game/player/GameplayVehicle.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "game/player/HeroWorld.h"
#include "game/player/Player.h"
#include "game/player/PlayerAvatar.h"

namespace hb {

void GameplayVehicle::DockAtStartPoint(const Vector3& start) { GetTransform().SetPosition(start + offsetStart); }

void GameplayVehicle::DockAtEndPoint(const Vector3& end) {
  GetTransform().SetPosition({end.x + offsetStart.x, end.y + offsetStart.y, end.z - offsetStart.z});
}

void GameplayVehicle::SetupWaterMat(std::shared_ptr<Material> waterMat) {
  if (waterMR) waterMR->material = std::move(waterMat);
}

void GameplayVehicle::ToggleShowcase(bool show) {
  for (const Ref<Entity>* entity : {&endGamePackObj, &waterObj, &camObj})
    if (*entity) (*entity)->SetActive(show);
  if (anim) anim->SetEnabled(show);
}

void GameplayVehicle::ShowForIntro() {
  ToggleShowcase(true);
  Transform& transf = GetTransform();
  transf.SetPosition(kShowcasePosition);
  transf.SetRotation(transf.Rotation() * Math::FromEuler({0, 180, 0}));
}

void GameplayVehicle::ShowCloseupView() {
  const Player* hero = Player::Instance();
  const PlayerAvatar* heroAvatar = hero != nullptr ? hero->Avatar() : nullptr;
  if (playerSkin && heroAvatar != nullptr) {
    playerSkin->ChangeSkin(heroAvatar->CurrentSkinIndex);
    if (PlayerSkin* skin = playerSkin->CurrentSkin()) skin->ToggleBackWeapon(false);
  }
  ShowForIntro();
  if (girlObj) girlObj->SetActive(true);
}

void GameplayVehicle::HideAfterIntro() {
  StopAllRoutines();
  ToggleShowcase(false);
  const HeroWorld& world = HeroWorld::Get();
  if (!world.SectionDatas().empty())
    DockAtEndPoint(world.SectionDatas().back().endPoint - Vector3(0, 0, world.BridgeLength()));
  GetTransform().SetRotation(Quaternion(1, 0, 0, 0));
  if (movingTransf) movingTransf->GetTransform().SetLocalPosition(movingTransfLocalStart);
}

void GameplayVehicle::RideAway(float delay) { StartRoutine(IRideAway(delay)); }

Routine GameplayVehicle::IRideAway(float delay) {
  co_await Seconds(delay);
  if (!movingTransf) co_return;
  Transform& moving = movingTransf->GetTransform();
  const Vector3 a = moving.Position();
  movingTransfLocalStart = moving.LocalPosition();
  const Vector3 b = a + Vector3(0, 0, -travelDistance);
  // Ends on the last step before rideTime, a step short of b.
  for (float elapsed = 0; elapsed < rideTime; elapsed += Time::DeltaTime()) {
    moving.SetPosition(Math::Lerp(a, b, elapsed / rideTime));
    co_await NextFrame();
  }
}

}  // namespace hb
