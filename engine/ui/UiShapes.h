#pragma once

#include "engine/core/Math.h"
#include "engine/render/CpuTexture.h"
#include "engine/ui/Image.h"

#include <cstdint>

namespace hb {

// Pictures drawn in code for panels, buttons, badges and highlights, so the
// interface needs no art files. Edges are anti-aliased; colours are straight
// RGBA. Draw them white and tint with Image::color, or bake colours in.

// Colour from 0..255 channels.
inline Vector4 Rgba(int r, int g, int b, int a = 255) { return Vector4(r, g, b, a) / 255.0f; }

struct RoundedRectStyle {
  int width = 64;  // texture size, pixels
  int height = 64;
  float cornerRadius = 24;  // pixels
  float borderWidth = 0;    // pixels, inside the edge; 0 for none
  Vector4 borderColor{1, 1, 1, 1};
  // The inside runs from fillTop at the top row to fillBottom at the bottom.
  Vector4 fillTop{1, 1, 1, 1};
  Vector4 fillBottom{1, 1, 1, 1};
};

CpuTexture MakeRoundedRectTexture(const RoundedRectStyle& style);
// A disc of `diameter` pixels, optionally ringed by a border.
CpuTexture MakeCircleTexture(int diameter, const Vector4& fill = Vector4(1), float borderWidth = 0,
                             const Vector4& borderColor = Vector4(1));
// A soft round glow: full `color` in the middle fading to transparent at the rim.
CpuTexture MakeGlowTexture(int diameter, const Vector4& color = Vector4(1));

// The whole texture as a sprite whose borders (texture pixels, every side)
// stay unstretched when the image is Sliced: pass the corner radius plus the
// border width of a rounded rectangle.
Sprite SlicedSprite(const CpuTexture& texture, float border);

}  // namespace hb
