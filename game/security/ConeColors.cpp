/*
 * Picks the calm and alert colours of the view cones from the ground's lightness and writes them
 * to the shared materials. ConeColorsFor measures the ground with CieLab and returns one of four
 * fixed pairs, which ApplyConeColors can then put to use. OverGround and ColorDifference give the
 * means to measure how a fan stands out from its ground.
 */
#include "game/security/ConeColors.h"

#include "game/security/SecurityPrefabs.h"

#include <cmath>

namespace hb {

namespace {

// Each pair was chosen against the rules of ConeContrast over the shipped
// colour profiles (tests/security/ConeColorsTest.cpp checks them all).
constexpr ConeColors kLightGround{{0.0f, 0.35f, 0.05f, 0.7f}, {0.7f, 0.0f, 0.0f, 0.5f}};
constexpr ConeColors kDarkGround{{0.35f, 1.0f, 0.45f, 0.35f}, {1.0f, 0.45f, 0.4f, 0.7f}};
constexpr ConeColors kLightGroundColorBlind{{0.1f, 0.3f, 0.9f, 0.4f}, {0.8f, 0.25f, 0.0f, 0.7f}};
constexpr ConeColors kDarkGroundColorBlind{{0.35f, 0.75f, 1.0f, 0.6f}, {1.0f, 0.85f, 0.1f, 0.4f}};

// Undoes the sRGB transfer curve, since the matrix in CieLab needs linear light: 0.5 becomes about
// 0.214.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float LabF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

}  // namespace

Vector3 CieLab(const Vector3& srgb) {
  const float r = Linear(srgb.x), g = Linear(srgb.y), b = Linear(srgb.z);
  const float x = 0.4124f * r + 0.3576f * g + 0.1805f * b;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
  // Dividing by the D65 white makes white come out as L* 100 with a* and b* near 0.
  const float fx = LabF(x / 0.9505f), fy = LabF(y), fz = LabF(z / 1.089f);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float ColorDifference(const Vector3& a, const Vector3& b) { return glm::distance(CieLab(a), CieLab(b)); }

// Blends the display values as they are, without Linear: a green of 0.35 at opacity 0.7 over white
// gives 0.545.
Vector3 OverGround(const Vector4& fan, const Vector3& ground) { return Vector3(fan) * fan.w + ground * (1 - fan.w); }

ConeColors ConeColorsFor(const Vector3& ground, bool colorBlind) {
  const bool dark = CieLab(ground).x < ConeContrast::kDarkGroundLightness;
  if (colorBlind) return dark ? kDarkGroundColorBlind : kLightGroundColorBlind;
  return dark ? kDarkGround : kLightGround;
}

void ApplyConeColors(const ConeColors& colors) {
  ViewConeGreenMaterial()->color = colors.calm;
  ViewConeRedMaterial()->color = colors.alert;
}

}  // namespace hb
