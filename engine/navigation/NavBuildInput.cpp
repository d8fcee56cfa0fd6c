#include "engine/navigation/NavBuildInput.h"

namespace hb {

NavBox NavBox::FromCenterSize(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
  Matrix4 m = glm::mat4_cast(glm::normalize(rotation));
  m[0] *= size.x;
  m[1] *= size.y;
  m[2] *= size.z;
  m[3] = Vector4(center, 1);
  return NavBox{m};
}

void NavBox::Corners(Vector3 (&corners)[8]) const {
  // Corner i has +0.5 on x when bit 0 is set, on y for bit 1, on z for bit 2.
  for (int i = 0; i < 8; ++i) {
    const Vector4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1);
    corners[i] = Vector3(toWorld * local);
  }
}

void NavBuildInput::Clear() {
  walkableBoxes.clear();
  walkableTriangles.clear();
  obstacleBoxes.clear();
}

}  // namespace hb
