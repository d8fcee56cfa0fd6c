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
// The 3D scene is drawn at the window's size times the render scale, with
// the anti-aliasing samples asked for; the interface always at the window's
// own size. A shown window at render scale 1 without anti-aliasing (and any
// shown window under a software rasterizer, see SetFullQualityOnSoftware) is
// drawn into directly. Otherwise the scene goes into the renderer's scene target
// (multisampled ones resolved first) and is stretched over the frame, and the
// interface is drawn on top: the frame is the window's framebuffer, or, for a
// window that is not shown, the renderer's own full-size one.
class GlRenderer : public Renderer {
 public:
  explicit GlRenderer(RenderSurface& surface);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Copies the list; it is drawn over the scene at the next EndFrame, after
  // any list submitted before it in the same frame. Submit before the
  // renderer's EndFrame (from LateUpdate or an earlier system).
  void SubmitUi(const UiDrawList& list) override;
  bool CaptureScreenshot(const std::string& path) override;
  void ForgetTexture(const CpuTexture* texture) override;
  std::string Name() const override;

  // Draws the frame into the renderer's framebuffer without presenting or
  // pacing it (benchmarks, captures of a window that is not shown).
  void Render();
  // Waits until the GPU has finished the frames drawn so far (benchmarks).
  void Finish();
  const RenderStats& Stats() const;
  // Size of the last frame's 3D scene, pixels.
  int SceneWidth() const;
  int SceneHeight() const;
  // Samples a pixel of the last frame's 3D scene (0: not multisampled).
  int SceneSamples() const;
  // Under a software rasterizer (llvmpipe and the like) the 3D scene is
  // drawn straight into the frame at the window's size, whatever the render
  // scale and anti-aliasing: stretching a scaled scene over the window is a
  // textured pass over every pixel that costs more than the pixels the scale
  // saves, and llvmpipe's multisampling draws and stores four samples a
  // pixel. True honours both there too (tests of those paths, a user who
  // asks for them).
  void SetFullQualityOnSoftware(bool full);

 protected:
  void DrawFrame() override;
  void PresentFrame() override;
  void PaceFrame() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hb
