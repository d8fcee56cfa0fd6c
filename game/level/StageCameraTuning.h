#pragma once

#include "engine/core/Math.h"

namespace hb {

// The stage camera the level is seen through (the first stage's, gliding):
// clip distances in world units, the sky colour as RGBA.
struct StageCameraTuning {
  float nearClip = 1;
  float farClip = 300;
  Vector4 clearColor{0.5f, 0.75f, 0.9f, 1};
};

}  // namespace hb
