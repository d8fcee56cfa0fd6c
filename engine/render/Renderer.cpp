/*
 * Closes a frame in a fixed order: the update mark comes before any drawing, and pacing follows
 * the last mark, so its wait falls outside the draw and present parts.
 */
#include "engine/render/Renderer.h"

#include "engine/core/FrameStatistics.h"

namespace hb {

Renderer* Renderer::Current() { return Engine::Exists() ? Engine::Current().GetSystem<Renderer>() : nullptr; }

void Renderer::EndFrame() {
  if (frameStatistics_ != nullptr) frameStatistics_->EndUpdate();
  DrawFrame();
  if (frameStatistics_ != nullptr) frameStatistics_->EndDraw();
  PresentFrame();
  if (frameStatistics_ != nullptr) frameStatistics_->EndPresent();
  PaceFrame();
}

}  // namespace hb
