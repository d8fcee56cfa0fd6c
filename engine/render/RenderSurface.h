#pragma once

namespace hb {

// Where the GL renderer's frames go: a window with a current OpenGL (or
// OpenGL ES 3) context. The window backend implements it; the renderer never
// sees the windowing library.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  // Size of the drawable area in pixels (high-DPI aware).
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
  // The context is OpenGL ES 3 (shaders then start with "#version 300 es").
  virtual bool IsGles() const = 0;
  // False for a hidden or offscreen window: frames are kept for capture only.
  virtual bool IsVisible() const = 0;
  // Whether buffer swaps wait for the display (then no sleep is needed to pace frames).
  virtual bool VSyncActive() const = 0;
  // Shows the frame drawn into the default framebuffer.
  virtual void Present() = 0;
};

}  // namespace hb
