#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Pool.h"
#include "game/core/SceneSingleton.h"

#include <functional>
#include <memory>

namespace hb {

class Transform;

// Sends reward icons flying across the interface. Its entity is the parent of
// the icons, so it sits in a canvas above the popups; the icons come from its
// pool and go back to it when they land.
class FlyingResourceGenerator : public SceneSingleton<FlyingResourceGenerator> {
 public:
  using Action = std::function<void()>;

  Transform* transf = nullptr;         // its own transform, the icons' parent
  std::shared_ptr<const Prefab> cash;  // the flying coin; its root carries a FlyingResource

  // The pool of icons, made on first use.
  hb::Pool& Pool();

  void Awake() override;

  // The coin sequence: waits delay0 seconds (0 still waits for the next
  // frame), launches `count` coins 0.1 s apart from rect0 to rect1, waits
  // delay1 seconds and calls callBack; onArrival runs as each coin lands.
  // Start it on the generator (StartRoutine) so it outlives the popup that
  // asked for it.
  Routine IPlayCashAnim(int count, Ref<RectTransform> rect0, Ref<RectTransform> rect1, float delay0, float delay1,
                        Action onArrival, Action callBack);
  // One icon of `prefab` from the pool, launched from rect0 to rect1.
  void Generate(const Prefab* prefab, const RectTransform& rect0, const RectTransform& rect1, Action onArrival);

 private:
  std::unique_ptr<hb::Pool> pool;
};

}  // namespace hb
