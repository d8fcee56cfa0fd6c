#pragma once

#include "engine/core/Math.h"
#include "engine/render/CpuTexture.h"

#include <cstdint>
#include <vector>

namespace hb {

// What the interface hands the renderer each frame: indexed triangles in window
// pixels (origin top left, y down), drawn in order over the 3D scene with
// alpha blending and no depth test.
struct UiVertex {
  Vector2 position;  // window pixels
  Vector2 uv;        // texture coordinates, (0,0) at the picture's top left
  Vector4 color;     // straight (not premultiplied) RGBA, 0..1
};

struct UiBatch {
  const CpuTexture* texture = nullptr;  // nullptr: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
};

// Receives the interface's draw list once per frame (the renderer).
class UiSink {
 public:
  virtual ~UiSink() = default;
  virtual void SubmitUi(const UiDrawList& list) = 0;
  // The owner of a CpuTexture used in batches calls this before destroying
  // it, so the GPU copy goes with it (a later picture at the same address
  // must not show the old pixels).
  virtual void ForgetTexture(const CpuTexture* /*texture*/) {}
};

}  // namespace hb
