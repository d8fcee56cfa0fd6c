#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolObject.h"

#include <functional>

namespace hb {

// A pooled reward icon that flies across the interface from one rectangle to
// another (canvas units) and returns to its pool on arrival. Both flights
// ease out (Easing) over one second.
class FlyingResource : public PoolObject {
 public:
  using Action = std::function<void()>;

  // ---- authored ----
  float radius = 100;  // scatter radius, canvas units
  Ref<RectTransform> rect;
  // Burst out to a random point around the start (0.5 s, then a 0.5 s rest)
  // before flying straight onto the target; otherwise fly directly to a random
  // point within `radius` of the target.
  bool disperseAtStart = false;
  float finalScale = 1;  // scale reached on arrival; 1 = no scaling

  // Launches the flight from rect0's pivot to rect1's, both read now.
  // `onArrival` runs when the icon lands, just before it returns to its pool.
  void SetupPosition(const RectTransform& rect0, const RectTransform& rect1, Action onArrival);

  // A random unit direction in the screen plane: (0, 1) turned by [0, 360] degrees.
  static Vector2 GetRandomDir();
  // Ease-out cubic: 1 - (1 - x)^3.
  static float Easing(float x);

  Routine IFly(Vector2 p0, Vector2 p1, Action onArrival);
  Routine IDisperseAndFly(Vector2 p0, Vector2 p1, Action onArrival);

 private:
  void Place(const Vector2& canvasPoint);
  // The eased flight from `from` to `to` at `fraction` of its time, the scale following.
  void FlyAlong(const Vector2& from, const Vector2& to, float fraction);
  void SetScale(float scale);
  // The scale toward finalScale at flight progress `a`.
  void ScaleAlong(float a);
  void Land(const Action& onArrival);
};

}  // namespace hb
