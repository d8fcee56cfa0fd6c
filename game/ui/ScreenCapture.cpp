#include "game/ui/ScreenCapture.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#include <string>

namespace hb::ScreenCapture {

void Capture() {
  captureIndex += 1;
  const std::string name = fmt::format("Capture{}{}.png", captureIndex < 10 ? "0" : "", captureIndex);
  Renderer* renderer = Renderer::Current();
  if (renderer == nullptr) {
    Log::Warning("Screenshot {} not captured: no renderer draws a picture", name);
    return;
  }
  if (renderer->CaptureScreenshot((DataFolder::Path() / name).string())) Log::Info("Screenshot captured");
}

}  // namespace hb::ScreenCapture
