#include "engine/core/Math.h"

#include <cmath>

namespace hb::Math {

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}

float DeltaAngle(float from, float to) {
  float d = Repeat360(to - from);
  return d > 180.0f ? d - 360.0f : d;
}

Quaternion FromEuler(const Vector3& degrees) {
  const Quaternion qx = glm::angleAxis(degrees.x * kDeg2Rad, kRight);
  const Quaternion qy = glm::angleAxis(degrees.y * kDeg2Rad, kUp);
  const Quaternion qz = glm::angleAxis(degrees.z * kDeg2Rad, kForward);
  return qy * qx * qz;
}

Vector3 ToEuler(const Quaternion& rotation) {
  // With R = Ry * Rx * Rz: forward = (cos x sin y, -sin x, cos x cos y),
  // right.y = sin z cos x, up.y = cos z cos x.
  const Quaternion q = glm::normalize(rotation);
  const Vector3 forward = q * kForward;
  const Vector3 right = q * kRight;
  const Vector3 up = q * kUp;
  const float sinX = Clamp(-forward.y, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(forward.x, forward.z);
    z = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down: roll folds into yaw.
    y = std::atan2(-right.z, right.x);
    z = 0;
  }
  return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

float YawOf(const Vector3& direction) { return Repeat360(std::atan2(direction.x, direction.z) * kRad2Deg); }

Vector3 DirectionOfYaw(float yawDegrees) {
  const float r = yawDegrees * kDeg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return Quaternion(1, 0, 0, 0);
  const Vector3 f = forward / length;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);  // forward parallel to up
  if (glm::length(r) < 1e-6f) r = kRight;
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

float HorizontalDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace hb::Math
