#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/player/PlayerSkin.h"
#include "game/prefabs/FigureModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hb {

class HeroModel;

// The hero's looks: the figure's part renderers dressed by the current skin,
// plus that skin's own pieces. It also dresses the other figures that show the
// hero (the menu vehicle's rider, the end-game rider); only the hero's own
// avatar is the gameplay avatar.
class PlayerAvatar : public Component {
 public:
  bool isGameplayAvatar = false;
  // The figure whose moving parts take the skin's meshes and material.
  Ref<FigureModel> smr;
  std::vector<Ref<PlayerSkin>> playerSkins;  // one per skin index, in Skin order
  std::shared_ptr<Material> inviMat;         // the invisible material
  int32_t CurrentSkinIndex = 0;

  // The entry of the current skin, or nullptr when the list lacks it.
  PlayerSkin* CurrentSkin() const;

  // Dresses the figure in skin `skinIndex`; an index without a skin is logged
  // and leaves the looks as they are.
  void ChangeSkin(int32_t skinIndex);
  // Swaps the body and the skin's pieces to the invisible material and back.
  void ToggleInvisibility(bool invisible);
  bool Invisible() const { return invisible_; }

  // While invisible the ghost shimmers: the material's opacity swings
  // between these at kShimmerHz, so at phone size the hero reads as in a
  // state of his own (hidden, or shielded after a revive) rather than only
  // faded into the ground.
  static constexpr float kShimmerLow = 0.35f;
  static constexpr float kShimmerHigh = 0.75f;
  static constexpr float kShimmerHz = 2;

  void Update() override;

 private:
  void DressBody(const std::shared_ptr<Material>& material);

  bool invisible_ = false;
  float shimmerTime_ = 0;
};

// The see-through material of an invisible hero (at the shimmer's low opacity).
std::shared_ptr<Material> MakeInvisibleMaterial();

// Adds a PlayerAvatar to `entity` over a built hero figure: one PlayerSkin
// per look of the model (children of "Skins" under `entity`), its hand
// weapon, its pieces (entry 0 the back weapon) and every renderer of those
// pieces as an invisible-capable object. The avatar starts in the model's
// current skin.
PlayerAvatar& AddPlayerAvatar(Entity& entity, HeroModel& model, bool isGameplayAvatar);

}  // namespace hb
