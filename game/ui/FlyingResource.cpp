/*
 * Moves a reward icon between two canvas points and scales it on the way. SetupPosition fixes both
 * points, puts the icon at the start and picks one of two routines. Both finish with FlyAlong,
 * which feeds one eased progress value to position and scale, and then Land.
 */
#include "game/ui/FlyingResource.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace hb {

namespace {
constexpr double kFlightTime = 1;
constexpr double kBurstTime = 1;      // the burst phase, of which...
constexpr double kBurstTravel = 0.5;  // ...the move out takes this much
}  // namespace

void FlyingResource::SetupPosition(const RectTransform& rect0, const RectTransform& rect1, Action onArrival) {
  // A reused icon still has the scale its last flight ended with. When finalScale is 1 the flight
  // never changes the scale, so there is nothing to reset.
  if (finalScale != 1) SetScale(1);
  const Vector2 p0 = rect0.Position();
  const Vector2 p1 = rect1.Position();
  Place(p0);
  StartRoutine(disperseAtStart ? IDisperseAndFly(p0, p1, std::move(onArrival)) : IFly(p0, p1, std::move(onArrival)));
}

Vector2 FlyingResource::GetRandomDir() {
  const float angle = glm::radians(Random::Range(0.0f, 360.0f));
  // An angle of 90 degrees gives (-1, 0).
  return {-std::sin(angle), std::cos(angle)};
}

float FlyingResource::Easing(float x) {
  const float inverse = 1 - x;
  return 1 - inverse * inverse * inverse;
}

Routine FlyingResource::IFly(Vector2 p0, Vector2 p1, Action onArrival) {
  const Vector2 q = p1 + GetRandomDir() * Random::Range(0.0f, radius);
  co_await Over(kFlightTime, [&](float fraction) { FlyAlong(p0, q, fraction); });
  Land(onArrival);
}

Routine FlyingResource::IDisperseAndFly(Vector2 p0, Vector2 p1, Action onArrival) {
  const Vector2 b = p0 + GetRandomDir() * Random::Range(0.0f, radius);
  co_await Over(kBurstTime, [&](float fraction) {
    // The factor is 1 / 0.5 = 2, so x runs from 0 to 2. Past x = 1 Easing exceeds 1 (1.125 at x =
    // 1.5), and the clamp then holds the icon at b for the second half.
    Place(p0 + (b - p0) * Math::Clamp01(Easing(static_cast<float>(fraction * (kBurstTime / kBurstTravel)))));
  });
  co_await Over(kFlightTime, [&](float fraction) { FlyAlong(b, p1, fraction); });
  Land(onArrival);
}

void FlyingResource::FlyAlong(const Vector2& from, const Vector2& to, float fraction) {
  const float a = Easing(fraction);
  Place(from + (to - from) * a);
  ScaleAlong(a);
}

void FlyingResource::Place(const Vector2& canvasPoint) {
  if (rect) rect->SetPosition(canvasPoint);
}

void FlyingResource::SetScale(float scale) {
  Transform& transform = GetTransform();
  transform.SetLocalScale({scale, scale, transform.LocalScale().z});
}

void FlyingResource::ScaleAlong(float a) {
  // With finalScale 0.5, an eased progress of 0.5 gives 1 - 0.25 = 0.75.
  if (finalScale != 1) SetScale(1 + a * (finalScale - 1));
}

void FlyingResource::Land(const Action& onArrival) {
  if (onArrival) onArrival();
  Inactive();
}

}  // namespace hb
