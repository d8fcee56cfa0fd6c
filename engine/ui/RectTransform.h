#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace hb {

class Entity;

// The rectangle of an interface element, laid out in its parent's rectangle
// (the nearest ancestor with a RectTransform, or the canvas). All values are
// canvas units, y up:
//   anchor box   = parent rect min + anchorMin/anchorMax x parent size
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box min + anchor box size x pivot + anchoredPosition
// The entity's Transform supplies scale (x, y) and rotation (about z,
// counter-clockwise), both around the pivot and inherited by the children;
// the Transform's position is not used.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // Both anchors at one point of the parent (a fixed-size element).
  void SetAnchor(const Vector2& anchor) { anchorMin = anchorMax = anchor; }
  // Fills the parent, inset by `inset` on every side.
  void Stretch(float inset = 0);

  // Placement inside a parent's placement. Touches test the resting rect,
  // without the pressed look's scale, so a held button never slips away
  // from under a finger near its edge.
  UiPlacement PlaceIn(const UiPlacement& parent, bool withFeedbackScale = true) const;
  // Placement from the canvas down, computed now.
  UiPlacement Placement() const;

  // The pivot in canvas units, and moving it there (changes anchoredPosition).
  Vector2 Position() const;
  void SetPosition(const Vector2& canvasPoint);
  // The same in window pixels (origin top left, y down): place an element over
  // a point given by the mouse or by a camera's world-to-screen projection.
  Vector2 WindowPosition() const;
  void SetWindowPosition(const Vector2& windowPixel);

  // Axis-aligned bounds in canvas units and in window pixels.
  UiRect CanvasBounds() const { return Placement().Bounds(); }
  UiRect WindowRect() const;

  // Extra scale of the pressed look (set by Button), on top of the Transform's.
  float FeedbackScale() const { return feedbackScale_; }

 private:
  friend class Button;
  // Pivot point in the parent's space.
  Vector2 PivotIn(const UiRect& parentRect) const;

  float feedbackScale_ = 1;
};

// The canvas-wide space: the whole canvas, identity map.
UiPlacement CanvasPlacement();
// The space an entity's children lay out in: its own placement, its parent's
// when it has no RectTransform, the whole canvas for a Canvas or no parent.
UiPlacement ChildSpaceOf(const Entity* entity);

}  // namespace hb
