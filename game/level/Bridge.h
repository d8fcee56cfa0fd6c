#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

namespace hb {

// The plank bridge between two stages. Its end walls close the way back
// ("ColliderS", index 0) and the way on ("ColliderN", index 1); they are built
// inactive. The trigger volume covers the deck.
class Bridge : public Component {
 public:
  float expandAmount = 0;  // extra width used while its end walls were made
  float scaleX = 0;        // the deck's width
  Ref<Entity> colliderTrigger;
  Ref<Entity> colliderN;
  Ref<Entity> colliderS;

  Transform& Transf() const { return GetTransform(); }

  // 0: the south wall, 1: the north wall; true activates it (it blocks).
  void ToggleCollider(int colliderIndex, bool toggle);
  void ToggleTrigger(bool toggle);
};

}  // namespace hb
