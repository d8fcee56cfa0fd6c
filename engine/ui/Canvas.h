#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace hb {

// Root of an interface tree. Layout is authored for a 1080 x 1920 portrait
// reference; the canvas is scaled so that this reference fits the window
// whole (scale = min(width / 1080, height / 1920)), and grows in the other
// direction to fill it. A portrait phone of another aspect gets a taller or
// wider canvas; a landscape desktop window keeps the reference area centred,
// and stretched or edge-anchored elements follow the window's edges.
//
// Canvas units: origin at the window's bottom left, y up. Every canvas covers
// the whole window; one inside another draws in its parent's tree order but
// lays its children out over the whole window, and its sortOrder is ignored.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  // Canvases draw in ascending sortOrder (later on top; ties in the order
  // they were enabled); touches reach the top-most first.
  int sortOrder = 0;

  // Window pixels per canvas unit for the current window size.
  static float ScaleFactor();
  // The canvas in canvas units (at least the reference size on one axis).
  static Vector2 Size();
  // Window pixels (origin top left, y down) to canvas units and back.
  static Vector2 WindowToCanvas(const Vector2& windowPixel);
  static Vector2 CanvasToWindow(const Vector2& canvasPoint);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  uint64_t enableOrder_ = 0;
};

}  // namespace hb
