#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PoolObject.h"

#include <memory>

namespace hb {

// A pooled "+amount" label that rises from a point of the world: an interface
// text kept over the point's place on the screen (it must sit under a canvas).
class PlusTextWorldspace : public PoolObject {
 public:
  static constexpr float kRiseSpeed = 4;      // units per second
  static constexpr float kRiseHeight = 1.5f;  // back to the pool at this height

  Ref<Text> text;
  Ref<RectTransform> rect;

  // Shows "+amount" at `initialPosition` and lets it rise.
  void FlyUp(const Vector3& initialPosition, int amount);
  Routine IFlyUp(Vector3 initialPosition);

  // Follows the camera: the label stays over its world point.
  void LateUpdate() override;

 private:
  Vector3 worldPosition_{0, 0, 0};
};

// The label's template: a gold, outlined text.
std::shared_ptr<const Prefab> MakePlusTextPrefab();

}  // namespace hb
