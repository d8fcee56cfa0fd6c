#pragma once

#include "engine/core/Math.h"
#include "engine/render/CpuTexture.h"

#include <memory>
#include <string>

namespace hb {

// How a material is shaded.
enum class Shading {
  Lit,    // flat low-poly lighting: directional light plus ambient
  Unlit,  // colour as given (view cones, effects, markers)
  Water,  // lit, with waves moving the vertices and a drifting colour variation
};

// Surface description shared by the renderers that use it. Materials are
// shared through shared_ptr; a renderer that needs its own tiling takes a copy
// (std::make_shared<Material>(*shared)).
struct Material {
  std::string name;
  Shading shading = Shading::Lit;
  // Multiplies the vertex colours and the texture. Alpha below 1 only shows
  // when `transparent` is set.
  Vector4 color{1, 1, 1, 1};
  // Optional picture; tiling maps a mesh uv to uv * textureScale + textureOffset.
  std::shared_ptr<CpuTexture> texture;
  Vector2 textureScale{1, 1};
  Vector2 textureOffset{0, 0};
  // Alpha-blended, drawn after the opaque objects, farthest first, without
  // writing depth.
  bool transparent = false;
  // Drawn from both sides (thin cards, flat view cones seen from below).
  bool doubleSided = false;

  // Water only: the second colour the surface drifts towards, the wave height
  // (metres), the wave length (metres) and how fast the waves travel (metres per second).
  Vector4 waterColor2{0.55f, 0.85f, 0.95f, 1};
  float waveHeight = 0.08f;
  float waveLength = 3.0f;
  float waveSpeed = 0.6f;
};

}  // namespace hb
