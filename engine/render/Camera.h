#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace hb {

// A perspective camera looking along its entity's forward (+z), +x to the
// right of the picture and +y up. The most recently enabled camera renders.
class Camera : public Component {
 public:
  // Vertical field of view, degrees.
  float fieldOfView = 60;
  // Clip distances, metres.
  float nearClip = 0.1f;
  float farClip = 400;
  // Colour the picture starts from each frame.
  Vector4 clearColor{0.53f, 0.75f, 0.90f, 1};

  // The camera that renders, or nullptr (no camera enabled, or no renderer).
  static Camera* Main();

  // World to camera space: camera at the origin, looking along +z, +y up.
  Matrix4 ViewMatrix() const;
  // Camera space to clip space for a picture of `aspect` = width / height.
  Matrix4 ProjectionMatrix(float aspect) const;
  // World point to window pixels (origin top left, y down) for the current
  // Screen size; z is the distance in front of the camera (negative: behind).
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  void OnEnable() override { link_.Attach(*this); }
  void OnDisable() override { link_.Detach(*this); }

 private:
  RenderLink<Camera> link_;
};

// Builds the view matrix of a camera placed at `position` with `rotation`.
Matrix4 CameraView(const Vector3& position, const Quaternion& rotation);
// Left-handed perspective (+z forward), depth -1 at `nearClip` and +1 at `farClip`.
Matrix4 CameraProjection(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);

}  // namespace hb
