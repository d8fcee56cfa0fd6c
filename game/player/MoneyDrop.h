#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/core/PoolObject.h"

namespace hb {

// One pooled coin piece of a money drop: it is thrown up, falls to the ground,
// rests, then is pulled into the hero and goes back to its pool.
class MoneyDrop : public PoolObject {
 public:
  // Squared distance to the hero at which a pulled piece has arrived.
  static constexpr float kArrivalDistanceSqr = 0.2f;

  // Starts the flight; the first piece of a drop shows the amount on arrival.
  void Init(bool firstPiece, int amount, const Vector3& initialPosition, const Vector3& initialVelocity,
            float gravitationalPull, float waitTime, float playerPull);
  Routine IDropThenFlyToPlayer(bool firstPiece, int amount, Vector3 initialPosition, Vector3 initialVelocity,
                               float gravitationalPull, float waitTime, float playerPull);
};

}  // namespace hb
