/*
 * Turns a camera's placement and lens settings into matrices and projects world points to window
 * pixels with them. The free functions do the arithmetic; the members only supply the transform
 * and the fields.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Screen.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hb {

Camera* Camera::Main() {
  Renderer* renderer = Renderer::Current();
  return renderer != nullptr ? renderer->ActiveCamera() : nullptr;
}

Matrix4 CameraView(const Vector3& position, const Quaternion& rotation) {
  // The inverse of the camera's placement (scale ignored). World and camera
  // space share the handedness, so nothing is mirrored here.
  const glm::mat3 inverseRotation = glm::mat3_cast(glm::conjugate(glm::normalize(rotation)));
  Matrix4 view(inverseRotation);
  // The offset is rotated into camera space too: an unrotated camera at (0, 0, -5) sees the world
  // origin at z = 5.
  view[3] = Vector4(-(inverseRotation * position), 1);
  return view;
}

Matrix4 CameraProjection(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
  return glm::perspectiveLH_NO(fieldOfViewDegrees * Math::kDeg2Rad, aspect, nearClip, farClip);
}

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return CameraView(t.Position(), t.Rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  return CameraProjection(fieldOfView, aspect, nearClip, farClip);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  const Vector4 view = ViewMatrix() * Vector4(world, 1);
  const Vector4 clip = ProjectionMatrix(width / height) * view;
  // A point in the camera's own plane has w near 0; this keeps the division finite.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  // Clip y points up and pixels run down, so y / w = 1 lands on row 0.
  return {(clip.x / w * 0.5f + 0.5f) * width, (0.5f - clip.y / w * 0.5f) * height, view.z};
}

}  // namespace hb
