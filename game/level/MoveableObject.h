#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

namespace hb {

class Animator;

// Something the hero carries: a movable wall (tag "MoveableWall") or the girl
// (tag "Girl", with her animation player).
class MoveableObject : public Component {
 public:
  Vector3 holdingPosition{0, 0, 0};  // local pose in the hero's arms
  Vector3 holdingEulers{0, 0, 0};    // degrees
  float posY = 0;                    // height when set down
  Ref<Entity> hintParticleObj;
  Ref<Component> collider;  // its box volume, when it has one
  Ref<Animator> girlAnim;   // the girl only
  Ref<Entity> helpMeParticleObj;

  Transform& Transf() const { return GetTransform(); }
  const Vector3& HoldingPosition() const { return holdingPosition; }
  Quaternion HoldingRotation() const { return Math::FromEuler(holdingEulers); }
  float PosY() const { return posY; }

  void ToggleHintParticle(bool toggle);
  void ToggleCollider(bool toggle);
  // The girl plays "Carried" and stops calling for help.
  void GetCarried();
  // The girl plays "Tied".
  void GetTied();
};

}  // namespace hb
