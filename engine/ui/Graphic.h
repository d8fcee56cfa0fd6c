#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiGeometry.h"

namespace hb {

// Base of what the interface draws (Image, Text). Draw order is tree order.
class Graphic : public Component {
 public:
  // Straight RGBA, 0..1; tints the picture.
  Vector4 color{1, 1, 1, 1};
  // Whether it takes touches (alpha does not matter: a transparent image
  // that is a raycast target still blocks).
  bool raycastTarget = true;

  // Adds its triangles for `rect` (its own space; the builder holds the map to
  // the window). `modulate` multiplies its colours: a button's pressed or
  // disabled look and the alpha of the canvas groups above it.
  virtual void Build(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& modulate) = 0;

  // The pressed or disabled look of a button, multiplied into `color` when drawn.
  const Vector4& FeedbackTint() const { return feedbackTint_; }

 private:
  friend class Button;
  Vector4 feedbackTint_{1, 1, 1, 1};
};

}  // namespace hb
