#pragma once

#include "engine/render/CpuTexture.h"
#include "engine/ui/Graphic.h"

namespace hb {

// A picture: a texture, or a region of one. The texture must outlive every
// image that shows it.
struct Sprite {
  const CpuTexture* texture = nullptr;
  // Region of the texture, (0,0) at its top left.
  UiRect uv{{0, 0}, {1, 1}};
  // Left, bottom, right, top borders in texture pixels that a sliced image
  // keeps unstretched (rounded corners).
  Vector4 border{0, 0, 0, 0};
};

enum class ImageType {
  Simple,  // the picture stretched over the rect
  Sliced,  // nine patches: corners keep their size, edges and middle stretch
  Filled,  // part of the picture, by fillMethod and fillAmount
};

enum class FillMethod {
  Horizontal,  // a bar growing from the left (or right) edge
  Vertical,    // a bar growing from the bottom (or top) edge
  Radial360,   // a pie sweeping around the centre
};

enum class FillOrigin {
  Auto,  // Left for Horizontal, Bottom for Vertical, Top for Radial360
  Left,
  Right,
  Bottom,
  Top,
};

// A picture or a plain colour over the element's rect.
class Image : public Graphic {
 public:
  // No texture: a plain colour.
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // The edge a bar grows from, or the direction the pie starts at.
  FillOrigin fillOrigin = FillOrigin::Auto;
  // Filled part, 0..1 (Filled only).
  float fillAmount = 1;
  // Radial360 sweeps clockwise from its origin when true.
  bool fillClockwise = true;
  // Shrinks the drawn rect to the picture's aspect, centred (Simple, Filled).
  bool preserveAspect = false;
  // Canvas units per texture pixel of the sliced borders.
  float borderScale = 1;

  void SetTexture(const CpuTexture* texture) { sprite = Sprite{texture}; }

  void Build(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& modulate) override;

 private:
  UiRect AspectRect(const UiRect& rect) const;
  void BuildSliced(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& tint) const;
  void BuildFilled(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& tint) const;
  void BuildRadial(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& tint, float amount) const;
};

}  // namespace hb
