#pragma once

#include "engine/render/CpuTexture.h"

namespace hb {

// Pictures of the popups and counters, drawn in code with anti-aliased edges
// (straight RGBA). The white ones are meant to be tinted with Image::color.
namespace UiPictures {

// A gold coin: a darker rim, a bright face with an inner ring and a stamped "$".
CpuTexture Coin(int diameter);
// A five-pointed gold star with an orange rim.
CpuTexture Star(int size);
// White light rays around the centre, fading outwards.
CpuTexture Rays(int size, int rayCount);
// A white "play" triangle pointing right, rounded.
CpuTexture PlayIcon(int size);
// A white ghost: a round head, a body with a wavy hem and two eye holes.
CpuTexture Ghost(int size);
// A white crosshair: a ring, four ticks and a centre dot.
CpuTexture Crosshair(int size);
// A white arrow pointing down onto a ground line: setting something down.
CpuTexture DropArrow(int size);
// A white hand with a dark outline, its index finger pointing up and pressed
// on the screen (the first-step hint drags it about).
CpuTexture PointingHand(int size);

}  // namespace UiPictures
}  // namespace hb
