#include "game/player/PlayerAvatar.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/Player.h"
#include "game/prefabs/HeroModel.h"
#include "game/prefabs/ModelKit.h"

#include <cmath>
#include <string>

namespace hb {
namespace {

void SetMaterial(const Ref<Entity>& part, const std::shared_ptr<Material>& material) {
  if (!part) return;
  if (auto* renderer = part->GetComponent<MeshRenderer>()) renderer->material = material;
}

}  // namespace

PlayerSkin* PlayerAvatar::CurrentSkin() const {
  if (CurrentSkinIndex < 0 || static_cast<size_t>(CurrentSkinIndex) >= playerSkins.size()) return nullptr;
  return playerSkins[CurrentSkinIndex].Get();
}

void PlayerAvatar::ChangeSkin(int32_t skinIndex) {
  if (skinIndex < 0 || static_cast<size_t>(skinIndex) >= playerSkins.size() || !playerSkins[skinIndex]) {
    Log::Error("PlayerAvatar '{}': no skin {} (it has {})", GetEntity().Path(), skinIndex, playerSkins.size());
    return;
  }
  if (PlayerSkin* old = CurrentSkin()) {
    // Put away in its own materials, so it comes back dressed whatever the
    // hero is by then.
    old->MakeAccessoriesVisible();
    old->ToggleSkinParticles(false);
    old->ToggleAccesories(false);
    old->ToggleWeapon(false);
  }
  CurrentSkinIndex = skinIndex;
  PlayerSkin& skin = *playerSkins[skinIndex];
  skin.ToggleAccesories(true);
  skin.ToggleSkinParticles(true);
  if (smr) smr->SetMeshes(skin.mesh);
  DressBody(skin.material);

  if (!isGameplayAvatar) return;
  // The hand weapon shows only during an attack; the attack shows it when it starts.
  skin.ToggleWeapon(false);
  // A skin change while invisible stays invisible with the new skin's pieces.
  if (const Player* player = GetComponent<Player>(); player != nullptr && player->Invisible()) ToggleInvisibility(true);
}

void PlayerAvatar::ToggleInvisibility(bool invisible) {
  PlayerSkin* skin = CurrentSkin();
  if (skin == nullptr) return;
  invisible_ = invisible;
  shimmerTime_ = 0;
  if (invisible) {
    DressBody(inviMat);
    skin->MakeAccessoriesInvisible(inviMat);
  } else {
    DressBody(skin->material);
    skin->MakeAccessoriesVisible();
  }
  skin->ToggleSkinParticles(!invisible);
}

void PlayerAvatar::Update() {
  if (!invisible_ || !inviMat) return;
  shimmerTime_ += Time::DeltaTime();
  const float swing = 0.5f - 0.5f * std::cos(2 * Math::kPi * kShimmerHz * shimmerTime_);
  inviMat->color.w = kShimmerLow + (kShimmerHigh - kShimmerLow) * swing;
}

void PlayerAvatar::DressBody(const std::shared_ptr<Material>& material) {
  if (!smr) return;
  for (const Ref<Entity>* part : {&smr->body, &smr->head, &smr->armL, &smr->armR, &smr->legL, &smr->legR})
    SetMaterial(*part, material);
}

std::shared_ptr<Material> MakeInvisibleMaterial() {
  // Lit, so the faceted figure keeps its shape in the light, and see-through
  // with a strong cold tint: a glassy cyan ghost, never the grey of a figure
  // merely faded into sand or snow (the avatar's shimmer swings its opacity).
  auto material = std::make_shared<Material>();
  material->name = "Invisible";
  material->shading = Shading::Lit;
  material->color = {0.55f, 1.2f, 1.7f, PlayerAvatar::kShimmerLow};  // above 1: lifts the tint over the light
  material->transparent = true;
  return material;
}

PlayerAvatar& AddPlayerAvatar(Entity& entity, HeroModel& model, bool isGameplayAvatar) {
  PlayerAvatar& avatar = entity.AddComponent<PlayerAvatar>();
  avatar.isGameplayAvatar = isGameplayAvatar;
  avatar.smr = &model;
  avatar.inviMat = MakeInvisibleMaterial();
  Entity& skins = ModelKit::AddChild(entity, "Skins");
  for (int index = 0; index < kSkinCount; ++index) {
    const HeroModel::Look& look = model.looks[index];
    PlayerSkin& skin =
        ModelKit::AddChild(skins, std::string(SkinName(static_cast<Skin>(index)))).AddComponent<PlayerSkin>();
    skin.index = index;
    skin.mesh = look.meshes;
    skin.material = ModelKit::LitMaterial();
    skin.handWeaponObj = look.handWeapon;
    skin.accessoriesObjs = look.accessories;
    skin.skinParticles = look.particles;
    // The sword rides on the back wherever the figure shows it; a stage start hides it.
    skin.backWeaponOn = true;
    std::vector<MeshRenderer*> renderers;
    for (const Ref<Entity>& piece : look.accessories)
      if (piece) piece->GetComponentsInChildren(renderers, true);
    if (look.handWeapon) look.handWeapon->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* renderer : renderers) {
      PlayerInvisibleObject& invisible = renderer->GetEntity().AddComponent<PlayerInvisibleObject>();
      invisible.meshRend = renderer;
      skin.invisibleObjects.emplace_back(&invisible);
    }
    avatar.playerSkins.emplace_back(&skin);
  }
  avatar.CurrentSkinIndex = static_cast<int32_t>(model.CurrentSkin());
  return avatar;
}

}  // namespace hb
