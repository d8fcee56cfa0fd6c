#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hb {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// World axes: +x right, +y up, +z forward along the stage. A yaw of a degrees
// faces (sin a, 0, cos a).
inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};

namespace Math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
// Angle in [0, 360).
float Repeat360(float degrees);
// Shortest signed difference from `from` to `to`, in (-180, 180].
float DeltaAngle(float from, float to);

// Rotation from Euler angles in degrees: z first, then x, then y (yaw outermost).
Quaternion FromEuler(const Vector3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 ToEuler(const Quaternion& rotation);
// Yaw facing a horizontal direction (x and z only), in degrees.
float YawOf(const Vector3& direction);
// Horizontal unit direction of a yaw in degrees.
Vector3 DirectionOfYaw(float yawDegrees);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// Horizontal distance (x and z only).
float HorizontalDistance(const Vector3& a, const Vector3& b);

}  // namespace Math
}  // namespace hb
