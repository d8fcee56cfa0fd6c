#pragma once

#include "game/core/Pool.h"
#include "game/player/IKillable.h"

#include <vector>

namespace hb {

class Transform;

// The hero's opponents as his weapons see them, answered by the stage's
// security (found with FindPort<Opponents>()).
class Opponents {
 public:
  virtual ~Opponents() = default;
  // Adds the stage's targets, living or not, to `out`.
  virtual void GatherTargets(std::vector<IKillable*>& out) const = 0;
  // The pool a thrown weapon comes from, and the parent it flies under.
  virtual Pool& ProjectilePool() = 0;
  virtual Transform* ProjectileParentTransf() const = 0;
};

}  // namespace hb
