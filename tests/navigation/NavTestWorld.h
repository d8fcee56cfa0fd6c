#pragma once

#include "engine/navigation/NavigationSystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hb::test {

// A platform: an axis-aligned slab spanning x0..x1 and z0..z1 whose top is at `top`.
inline NavBox Slab(float x0, float x1, float z0, float z1, float top = 0, float thickness = 1) {
  return NavBox::FromCenterSize({(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2}, {x1 - x0, thickness, z1 - z0});
}

// True when `point` lies within `margin` of the footprint (x and z) of `box`,
// a box of full size `size` without shear.
inline bool NearFootprint(const NavBox& box, const Vector3& size, const Vector3& point, float margin) {
  const Vector3 local(glm::inverse(box.toWorld) * Vector4(point, 1));  // in the unit cube
  const float dx = std::max(std::abs(local.x) * size.x - size.x / 2, 0.0f);
  const float dz = std::max(std::abs(local.z) * size.z - size.z / 2, 0.0f);
  return dx * dx + dz * dz <= margin * margin;
}

// An engine with a NavigationSystem, and the input and settings to build from.
class NavigationTest : public EngineTest {
 protected:
  NavigationTest() : navigation(engine.AddSystem(std::make_unique<NavigationSystem>())) {}

  bool Build() { return navigation.Build(input, settings); }
  bool OnMesh(const Vector3& point, float tolerance = 0.05f) const {
    NavHit hit;
    return navigation.SamplePosition(point, tolerance, hit);
  }

  NavigationSystem& navigation;
  NavBuildInput input;
  NavBuildSettings settings;
  NavPath path;
};

}  // namespace hb::test
