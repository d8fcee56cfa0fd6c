#pragma once

#include "engine/scene/Component.h"

namespace hb {

// Settings shared by an element and all its descendants. Nested groups
// combine: alphas multiply, and any group that blocks nothing or is not
// interactable decides for everything under it. A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  // False: nothing under it takes touches (they pass to what lies beneath).
  bool blocksRaycasts = true;
  // False: buttons under it still take touches but do not react, and show
  // their disabled look.
  bool interactable = true;
};

}  // namespace hb
