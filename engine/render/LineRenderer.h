#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <vector>

namespace hb {

// A polyline drawn as a ribbon that always faces the camera (laser sights,
// path previews). Unlit, blended by the colour's alpha.
class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;  // world points, or local ones when !useWorldSpace
  bool useWorldSpace = true;
  bool loop = false;   // joins the last point back to the first
  float width = 0.1f;  // metres
  Vector4 color{1, 1, 1, 1};

  void OnEnable() override { link_.Attach(*this); }
  void OnDisable() override { link_.Detach(*this); }

 private:
  RenderLink<LineRenderer> link_;
};

}  // namespace hb
