/*
 * Loads the data the scenes are built from and prepares the prefabs placed in them.
 * LoadGameContent reads the stages and the tuning first, because the vehicle and projectile
 * prefabs take their values from the tuning, then fills one GameContent and returns it as shared
 * and read-only. Each prefab wraps a recipe that fills in an entity; the blockage and the sword
 * pickup have theirs here.
 */
#include "game/scenes/GameContent.h"

#include "engine/animation/Animator.h"
#include "engine/core/AssetPath.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/core/Layers.h"
#include "game/level/Blockage.h"
#include "game/level/StageLibrary.h"
#include "game/player/AttackBuilder.h"
#include "game/player/GameplayVehicle.h"
#include "game/player/PurchaseDisplays.h"
#include "game/prefabs/PropModels.h"
#include "game/prefabs/VehicleModels.h"
#include "game/prefabs/WeaponModels.h"
#include "game/security/GuardPrefab.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

namespace hb {

namespace {

// The sword pickup's trigger volume, standing on the ground.
constexpr Vector3 kSwordTriggerSize{1.2f, 2.0f, 1.2f};

}  // namespace

void BuildBlockage(Entity& root) {
  Blockage& blockage = root.AddComponent<Blockage>();
  // The model is centred on its own origin; the gate's origin is its left end.
  Entity& model = root.GetScene().CreateEntity("Model", &root);
  model.GetTransform().SetLocalPosition({Blockage::kWidth * 0.5f, 0, 0});
  BuildBlockageModel(model, Blockage::kWidth);
  // Read after BuildBlockageModel, since the entity was created bare just above and has no
  // Animator before that.
  blockage.anim = model.GetComponent<Animator>();
}

void BuildSwordPickup(Entity& root) {
  root.SetTag("Sword");
  root.SetLayer(Layers::Pickup);
  BoxCollider& trigger = root.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  // A collider is placed by its centre, so half the height of 2.0 makes the volume span y = 0 to
  // 2.
  trigger.center = {0, kSwordTriggerSize.y * 0.5f, 0};
  trigger.size = kSwordTriggerSize;
  BuildSwordPickupModel(root);
}

std::shared_ptr<const GameContent> LoadGameContent(const std::filesystem::path& assetRoot) {
  DecodeGameMusicAhead();  // on a worker while the rest loads and the first scene is built
  auto content = std::make_shared<GameContent>();
  content->stages = StageLibrary::Load(assetRoot);
  content->tuning = LoadTuning(assetRoot / "tuning.json");
  content->blockagePrefab = std::make_unique<Prefab>("Blockage", BuildBlockage);
  content->swordPickupPrefab = std::make_unique<Prefab>("SwordPickup", BuildSwordPickup);
  // The recipes capture their own copy, so they hold no reference back into the content that owns
  // them.
  const VehicleTuning vehicle = content->tuning.vehicle;
  // Both lists are filled in step, so a vehicle index selects the same boat in each; the final
  // flag is what tells the two recipes apart.
  for (int i = 0; i < kVehicleCount; ++i) {
    content->vehiclePrefabs.push_back(std::make_unique<Prefab>(
        kVehicleNames[i], [i, vehicle](Entity& root) { BuildGameplayVehicle(root, i, vehicle, false); }));
    content->endGameVehiclePrefabs.push_back(
        std::make_unique<Prefab>(fmt::format("{}EndGame", kVehicleNames[i]),
                                 [i, vehicle](Entity& root) { BuildGameplayVehicle(root, i, vehicle, true); }));
  }
  content->throwingProjectilePrefab = MakeThrowingProjectilePrefab(content->tuning.throwingProjectile);
  content->playerSkillUIPrefab = MakePlayerSkillUIPrefab();
  content->security = MakeSecurityPrefabs(SecurityTuning{});
  // The guard borrows the bullet prefab by plain pointer, so the security prefabs must be made
  // first and stay in this content. Both use default tunings, not values from tuning.json.
  content->guardPrefab = MakeGuardPrefab(GuardTuning{}, content->security.bullet.get());
  content->playerHitReg = MakeHitRegPrefab("PlayerHitReg", kPlayerHitRegColor);
  content->guardHitReg = MakeHitRegPrefab("GuardHitReg", kGuardHitRegColor);
  return content;
}

std::filesystem::path GameAssetRoot() { return AssetFolder(); }

}  // namespace hb
