/*
 * Converts between window pixels and canvas units, all through ScaleFactor, and registers each
 * canvas with UiSystem, if there is one, while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace hb {
namespace {
// A minimised window reports zero pixels; keep the conversions finite.
constexpr float kMinScale = 1e-4f;
}  // namespace

float Canvas::ScaleFactor() {
  const float scale = std::min(Screen::Width() / kReferenceWidth, Screen::Height() / kReferenceHeight);
  return std::max(scale, kMinScale);
}

// A 1920 x 1080 window has scale min(1.78, 0.5625) = 0.5625, giving about 3413 x 1920 units.
Vector2 Canvas::Size() { return Vector2(std::max(Screen::Width(), 0), std::max(Screen::Height(), 0)) / ScaleFactor(); }

Vector2 Canvas::WindowToCanvas(const Vector2& windowPixel) {
  const float scale = ScaleFactor();
  // Flips y, since window pixels count down from the top.
  return {windowPixel.x / scale, (Screen::Height() - windowPixel.y) / scale};
}

Vector2 Canvas::CanvasToWindow(const Vector2& canvasPoint) {
  const float scale = ScaleFactor();
  return {canvasPoint.x * scale, Screen::Height() - canvasPoint.y * scale};
}

void Canvas::OnEnable() {
  if (UiSystem* ui = UiSystem::Get()) ui->Register(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Get()) ui->Unregister(*this);
}

}  // namespace hb
