#include "game/ui/ScreenCapture.h"

#include "engine/core/CaptureNames.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

namespace hb::ScreenCapture {

void Capture() {
  // On from the pictures already in the folder, so no earlier run's capture is replaced.
  captureIndex = std::max(captureIndex, NextCaptureNumber(DataFolder::Path()) - 1) + 1;
  const std::string name = CaptureName(captureIndex);
  Renderer* renderer = Renderer::Current();
  if (renderer == nullptr) {
    Log::Warning("Screenshot {} not captured: no renderer draws a picture", name);
    return;
  }
  if (renderer->CaptureScreenshot((DataFolder::Path() / name).string())) Log::Info("Screenshot captured");
}

}  // namespace hb::ScreenCapture
