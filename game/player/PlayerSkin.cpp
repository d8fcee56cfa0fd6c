/*
 * Shows and hides the pieces of one hero look and swaps its accessories' materials, skipping empty
 * references. The back weapon belongs to the accessories but keeps a flag of its own, which
 * outlasts hiding the group.
 */
#include "game/player/PlayerSkin.h"

namespace hb {

void PlayerInvisibleObject::TurnInvisible(const std::shared_ptr<Material>& inviMat) {
  if (!meshRend) return;
  // Stored once: a second call while invisible would otherwise save the invisible material as the
  // original.
  if (!originalMaterial) originalMaterial = meshRend->material;
  meshRend->material = inviMat;
}

void PlayerInvisibleObject::TurnVisible() {
  if (meshRend && originalMaterial) meshRend->material = originalMaterial;
}

void PlayerSkin::ToggleBackWeapon(bool toggle) {
  if (index != kNoBackWeaponSkin && !accessoriesObjs.empty() && accessoriesObjs[0])
    accessoriesObjs[0]->SetActive(toggle);
  backWeaponOn = toggle;
}

void PlayerSkin::ToggleWeapon(bool toggle) {
  if (handWeaponObj) handWeaponObj->SetActive(toggle);
}

void PlayerSkin::ToggleAccesories(bool toggle) {
  for (const Ref<Entity>& accessory : accessoriesObjs)
    if (accessory) accessory->SetActive(toggle);
  // The loop has just switched entry 0 on with the rest, so the remembered flag is applied again
  // to hide a back weapon that was off.
  if (toggle) ToggleBackWeapon(backWeaponOn);
}

void PlayerSkin::MakeAccessoriesInvisible(const std::shared_ptr<Material>& inviMat) {
  for (const Ref<PlayerInvisibleObject>& piece : invisibleObjects)
    if (piece) piece->TurnInvisible(inviMat);
}

void PlayerSkin::MakeAccessoriesVisible() {
  for (const Ref<PlayerInvisibleObject>& piece : invisibleObjects)
    if (piece) piece->TurnVisible();
}

void PlayerSkin::ToggleSkinParticles(bool play) {
  for (const Ref<ParticleSystem>& particles : skinParticles) {
    if (!particles) continue;
    if (play) {
      particles->Play();
    } else {
      particles->Stop();
    }
  }
}

}  // namespace hb
