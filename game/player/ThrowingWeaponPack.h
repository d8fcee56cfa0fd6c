#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace hb {

// A throwing weapon lying at a weapon placement point of the level-design
// scene: one model per weapon index, at most one shown. Nothing in play picks
// it up.
class ThrowingWeaponPack : public Component {
 public:
  // One model per weapon index (Knife, Shuriken, Meat, DualKnife, Dagger, Axe).
  static constexpr int32_t weaponCount = 6;
  static int32_t WeaponCount() { return weaponCount; }

  std::vector<Ref<Entity>> weaponMeshObjs;  // by weapon index

  // The model shown, or -1.
  int32_t WeaponIndex() const { return weaponIndex; }
  // Shows model `index` (and no other); an index without a model is logged
  // and leaves the pack empty.
  void SetWeaponIndex(int32_t index);
  // Hides the shown model.
  void Clear();
  // Takes the pack out of the scene (deactivates its entity).
  void Inactive();

 private:
  int32_t weaponIndex = -1;
};

// A pack on `root`: a hidden child per weapon model ("Knife", "Shuriken", ...)
// lying flat on the ground, and the ThrowingWeaponPack over them.
ThrowingWeaponPack& BuildThrowingWeaponPack(Entity& root);

}  // namespace hb
