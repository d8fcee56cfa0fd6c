#pragma once

#include <cstdint>

namespace hb {

// What the GL renderer did. The frame counters are those of the last frame;
// the totals count from the renderer's creation.
struct RenderStats {
  int drawCalls = 0;              // last frame
  int instances = 0;              // mesh instances drawn, last frame
  int64_t triangles = 0;          // last frame
  int culled = 0;                 // mesh renderers outside the view, last frame
  int64_t bufferAllocations = 0;  // glBufferData calls that (re)size a buffer, total
  int64_t bufferUpdates = 0;      // glBufferSubData calls, total
  int64_t textureUploads = 0;     // texture (re)uploads, total
  int64_t glErrors = 0;           // frames that ended with an OpenGL error, total
};

}  // namespace hb
