#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace hb {

// A soft dark disc on the ground under a figure or prop, so it sits on the
// floor. Put it on the entity whose origin is at the feet: the disc lies flat
// at that origin (plus `lift`) and follows it around.
class BlobShadow : public Component {
 public:
  float radius = 0.5f;    // metres
  float opacity = 0.35f;  // darkness at the centre, 0..1
  float lift = 0.02f;     // metres above the origin, clear of the floor

  void OnEnable() override { link_.Attach(*this); }
  void OnDisable() override { link_.Detach(*this); }

 private:
  RenderLink<BlobShadow> link_;
};

}  // namespace hb
