#pragma once

#include "engine/core/Routine.h"
#include "engine/render/CpuTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "game/ui/PopupKit.h"

#include <cstdint>
#include <vector>

namespace hb {

// One shot in the ammunition row: it grows in, bounces once and stays until
// the shot is thrown, then shrinks away. The pack's own entity stays active
// (it runs the routines) and carries the scale; iconObjs are what shows.
class WeaponAmmoIconPack : public Component {
 public:
  static constexpr float sizeIncrease = 0.2f;  // the bounce's swell, a fraction of the size
  static constexpr float animSpeed = 10;       // radians per second of the bounce

  std::vector<Ref<Entity>> iconObjs;           // shown while the shot is held
  Ref<Image> spriteRenderer;                   // the shot's picture
  std::vector<PopupKit::LazyPicture> sprites;  // by weapon index
  RoutineHandle showingCor;
  RoutineHandle hidingCor;

  // Shows the picture of weapon `index` from `delay` seconds on.
  void ShowWithAnim(int32_t index, float delay);
  // Shrinks the icon away.
  void Clear();

  Routine IShowWithAnim(int32_t index, float delay);
  Routine IClear();

  float Scale() const { return GetTransform().LocalScale().x; }

 private:
  void SetScale(float scale);
  void ToggleIcons(bool show);
};

}  // namespace hb
