#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace hb {

// The scene's one light, shining along its entity's forward, plus the ambient
// colour that lights every face. The most recently enabled light is used.
class DirectionalLight : public Component {
 public:
  Vector3 color{1.0f, 0.96f, 0.88f};
  float intensity = 0.85f;
  Vector3 ambientColor{0.42f, 0.46f, 0.55f};

  void OnEnable() override { link_.Attach(*this); }
  void OnDisable() override { link_.Detach(*this); }

 private:
  RenderLink<DirectionalLight> link_;
};

}  // namespace hb
