/*
 * Turns anchors, pivot and offsets into a rectangle plus a map to the canvas. Placement climbs
 * through ChildSpaceOf to a Canvas or the root, then PlaceIn composes the maps on the way back
 * down. Nothing is cached here, so each query walks the ancestors again and sees their current
 * values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace hb {
namespace {

// Rotation about z of a Transform's local rotation, radians counter-clockwise.
float RotationZ(const Transform& transform) {
  const Vector3 right = transform.LocalRotation() * kRight;
  return std::atan2(right.y, right.x);
}

}  // namespace

UiPlacement CanvasPlacement() {
  UiPlacement root;
  root.rect = {Vector2(0, 0), Canvas::Size()};
  return root;
}

UiPlacement ChildSpaceOf(const Entity* entity) {
  if (entity == nullptr || entity->GetComponent<Canvas>() != nullptr) return CanvasPlacement();
  // Ancestors are placed with their feedback scale, so a pressed button's children follow its
  // look.
  const UiPlacement parent = ChildSpaceOf(entity->Parent());
  const RectTransform* rt = entity->GetComponent<RectTransform>();
  return rt != nullptr ? rt->PlaceIn(parent) : parent;
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {-2 * inset, -2 * inset};
}

Vector2 RectTransform::PivotIn(const UiRect& parentRect) const {
  const Vector2 boxMin = parentRect.min + anchorMin * parentRect.Size();
  const Vector2 boxMax = parentRect.min + anchorMax * parentRect.Size();
  return boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent, bool withFeedbackScale) const {
  const Vector2 box = (anchorMax - anchorMin) * parent.rect.Size();
  const Vector2 size = box + sizeDelta;
  const Transform& transform = GetTransform();
  const Vector2 scale = Vector2(transform.LocalScale()) * (withFeedbackScale ? feedbackScale_ : 1.0f);
  const UiMatrix local = UiMatrix::TranslateRotateScale(PivotIn(parent.rect), RotationZ(transform), scale);

  UiPlacement placement;
  // Parent map on the left: a point goes through this element's scale, rotation and shift first,
  // then the parent's.
  placement.toCanvas = parent.toCanvas * local;
  // The pivot is the local origin, so scale and rotation leave it in place: width 100 with pivot
  // 0.25 spans -25 to 75.
  placement.rect = {-pivot * size, (Vector2(1, 1) - pivot) * size};
  return placement;
}

UiPlacement RectTransform::Placement() const {
  if (GetEntity().GetComponent<Canvas>() != nullptr) return CanvasPlacement();
  return PlaceIn(ChildSpaceOf(GetEntity().Parent()));
}

Vector2 RectTransform::Position() const { return Placement().toCanvas.origin; }

void RectTransform::SetPosition(const Vector2& canvasPoint) {
  const UiPlacement parent = ChildSpaceOf(GetEntity().Parent());
  // A degenerate parent map cannot be inverted, so the element stays where it was.
  if (parent.IsDegenerate()) return;
  const Vector2 inParent = parent.toCanvas.Inverse().Apply(canvasPoint);
  // PivotIn adds anchoredPosition unscaled, so the gap is the exact correction: pivot at 30,
  // target 50, add 20.
  anchoredPosition += inParent - PivotIn(parent.rect);
}

Vector2 RectTransform::WindowPosition() const { return Canvas::CanvasToWindow(Position()); }

void RectTransform::SetWindowPosition(const Vector2& windowPixel) { SetPosition(Canvas::WindowToCanvas(windowPixel)); }

UiRect RectTransform::WindowRect() const {
  const UiRect bounds = CanvasBounds();
  const Vector2 a = Canvas::CanvasToWindow(bounds.min);
  const Vector2 b = Canvas::CanvasToWindow(bounds.max);
  // Window y runs down, so the corners swap vertically and must be sorted again.
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace hb
