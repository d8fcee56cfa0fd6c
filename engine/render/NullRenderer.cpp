/*
 * Refuses a screenshot request by logging a warning with the path and returning false.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace hb {

bool NullRenderer::CaptureScreenshot(const std::string& path) {
  Log::Warning("Screenshot '{}' not written: a headless run renders no picture", path);
  return false;
}

}  // namespace hb
