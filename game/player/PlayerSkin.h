#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/prefabs/FigureModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hb {

// One accessory renderer that can take the invisible material; it remembers
// its own material the first time it is swapped.
class PlayerInvisibleObject : public Component {
 public:
  Ref<MeshRenderer> meshRend;
  std::shared_ptr<Material> originalMaterial;

  void TurnInvisible(const std::shared_ptr<Material>& inviMat);
  void TurnVisible();
};

// One look of the hero, one per skin under each avatar: the body's meshes and
// material, and the skin's own pieces (hand weapon, back weapon, extras).
class PlayerSkin : public Component {
 public:
  static constexpr int32_t kNoBackWeaponSkin = 7;  // Superman: entry 0 is no back weapon

  int32_t index = 0;  // the Skin value
  // The figure is built of parts moved by the animator, so a skin gives a
  // mesh per moving part rather than one body mesh.
  FigureMeshes mesh;
  std::shared_ptr<Material> material;
  Ref<Entity> handWeaponObj;                 // the sword in the hand; some skins have none
  std::vector<Ref<Entity>> accessoriesObjs;  // entry 0 is the back weapon (not for skin 7)
  std::vector<Ref<PlayerInvisibleObject>> invisibleObjects;
  std::vector<Ref<ParticleSystem>> skinParticles;
  bool backWeaponOn = false;  // whether the back weapon shows with the accessories

  int32_t Index() const { return index; }

  void ToggleBackWeapon(bool toggle);
  void ToggleWeapon(bool toggle);
  void ToggleAccesories(bool toggle);
  void MakeAccessoriesInvisible(const std::shared_ptr<Material>& inviMat);
  void MakeAccessoriesVisible();
  void ToggleSkinParticles(bool play);
};

}  // namespace hb
