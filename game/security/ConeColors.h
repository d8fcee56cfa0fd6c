#pragma once

#include "engine/core/Math.h"

namespace hb {

// The calm and alert looks of the view cones: a colour and the fan's opacity
// (alpha) each, chosen for the ground the fans lie on.
struct ConeColors {
  Vector4 calm{0, 0, 0, 0};
  Vector4 alert{0, 0, 0, 0};
};

// What every pair keeps over each ground of every colour profile, in CIE
// L*a*b* differences (ΔE76) of the fan drawn over the ground against the bare
// ground: a fan must stand out by colour and, since a pale tint of the
// ground's own lightness washes out (pale green on snow), also by a step of
// lightness; and the calm and the alert fan must be told apart at a glance.
// The colour-blind pair keeps the last rule for eyes without red or green too.
struct ConeContrast {
  static constexpr float kMinFromGround = 25;    // ΔE76, fan over ground vs ground
  static constexpr float kMinLightnessStep = 8;  // |ΔL*|, the same two
  static constexpr float kMinCalmToAlert = 40;   // ΔE76, calm fan vs alert fan
  // Grounds darker than this L* (night) take the pairs made for dark ground.
  static constexpr float kDarkGroundLightness = 55;
};

// CIE L*a*b* (D65) of a display (sRGB) colour with components 0..1.
Vector3 CieLab(const Vector3& srgb);
// ΔE76 between two display colours.
float ColorDifference(const Vector3& a, const Vector3& b);
// What a fan of this colour and opacity looks like over `ground`.
Vector3 OverGround(const Vector4& fan, const Vector3& ground);

// The pair for a stage whose platforms are `ground`: green and red, or with
// `colorBlind` blue and orange (apart in lightness and along blue-yellow, so
// no red-green vision is needed); deep and opaque on light ground, bright on
// dark ground.
ConeColors ConeColorsFor(const Vector3& ground, bool colorBlind);

// Gives the pair to the shared cone materials (every cone of the scene wears
// them, so a change shows at once on every fan).
void ApplyConeColors(const ConeColors& colors);

}  // namespace hb
