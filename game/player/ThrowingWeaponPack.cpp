/*
 * Keeps a set of weapon models under one entity and shows at most one of them. weaponIndex follows
 * the visible model, with -1 for none, and SetWeaponIndex goes through Clear so that two are never
 * on together. The builder adds the models in index order, which the lookups rely on.
 */
#include "game/player/ThrowingWeaponPack.h"

#include "engine/core/Log.h"
#include "game/prefabs/ModelKit.h"
#include "game/prefabs/WeaponModels.h"

namespace hb {

static_assert(ThrowingWeaponPack::weaponCount == kThrowWeaponNames.size(), "one pack model per throwing weapon");

void ThrowingWeaponPack::SetWeaponIndex(int32_t index) {
  // Comes before the check, so a bad index also leaves nothing shown.
  Clear();
  if (index < 0 || index >= static_cast<int32_t>(weaponMeshObjs.size()) ||
      !weaponMeshObjs[static_cast<size_t>(index)]) {
    Log::Warning("ThrowingWeaponPack '{}': no model for weapon {} (expected 0 to {})", GetEntity().Path(), index,
                 static_cast<int>(weaponMeshObjs.size()) - 1);
    return;
  }
  weaponMeshObjs[static_cast<size_t>(index)]->SetActive(true);
  weaponIndex = index;
}

void ThrowingWeaponPack::Clear() {
  // Skips the -1 of an empty pack, which would otherwise become a huge unsigned index.
  if (weaponIndex >= 0 && weaponIndex < static_cast<int32_t>(weaponMeshObjs.size()))
    if (Entity* shown = weaponMeshObjs[static_cast<size_t>(weaponIndex)].Get()) shown->SetActive(false);
  weaponIndex = -1;
}

void ThrowingWeaponPack::Inactive() { GetEntity().SetActive(false); }

ThrowingWeaponPack& BuildThrowingWeaponPack(Entity& root) {
  ThrowingWeaponPack& pack = root.AddComponent<ThrowingWeaponPack>();
  for (int i = 0; i < ThrowingWeaponPack::weaponCount; ++i) {
    // The models lie flat, pointing along the pack's forward; a little above the ground.
    Entity& model = ModelKit::AddChild(root, kThrowWeaponNames[static_cast<size_t>(i)], {0, 0.05f, 0});
    BuildThrowWeaponModel(model, i);
    // Starts hidden to agree with the initial weaponIndex of -1.
    model.SetActive(false);
    pack.weaponMeshObjs.emplace_back(&model);
  }
  return pack;
}

}  // namespace hb
