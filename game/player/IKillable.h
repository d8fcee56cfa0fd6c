#pragma once

namespace hb {

class Transform;

// What the hero's weapons can kill (guards).
class IKillable {
 public:
  virtual ~IKillable() = default;

  // The transform to aim at.
  virtual Transform* Transf() const = 0;
  virtual bool IsDead() const = 0;
  // Killing an already dead target is the target's concern.
  virtual void Die() = 0;
};

}  // namespace hb
