#pragma once

#include "engine/render/RenderStats.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace hb {

// The OpenGL 3.3 core / OpenGL ES 3 renderer. Needs the surface's context to
// be current on this thread for its whole life.
//
// A frame (EndFrame): the active camera's view of every enabled MeshRenderer
// (opaque ones grouped by material and mesh and drawn instanced, then blob
// shadows, then transparent ones farthest first), lines, particles, then the
// interface list submitted this frame; requested screenshots are written, the
// picture goes to the window and the frame rate is held to the target.
//
// A visible window at render scale 1 without anti-aliasing is drawn into
// directly; otherwise (hidden, scaled, multisampled) the frame is drawn into
// the renderer's own framebuffer and blitted to the window.
class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(RenderSurface& surface);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void EndFrame() override;
  // Copies the list; it is drawn over the scene at the next EndFrame, after
  // any list submitted before it in the same frame. Submit before the
  // renderer's EndFrame (from LateUpdate or an earlier system).
  void SubmitUi(const UiDrawList& list) override;
  bool CaptureScreenshot(const std::string& path) override;
  void ForgetTexture(const CpuTexture* texture) override;

  // Draws the frame into the renderer's framebuffer without presenting or
  // pacing it (benchmarks, captures of a window that is not shown).
  void Render();
  // Waits until the GPU has finished the frames drawn so far (benchmarks).
  void Finish();
  const RenderStats& Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hb
