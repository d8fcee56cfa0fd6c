#pragma once

#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/level/StageTemplate.h"
#include "game/level/StageValidator.h"

#include <vector>

// The navigation geometry of a stage template: what its NavMeshSource markers
// add when the level's mesh is built, computed straight from the data so the
// authoring tool can build a stage's mesh without a scene.

namespace hb {

// Thickness of the walkable box under a platform (its top lies at y = 0).
inline constexpr float kPlatformThickness = 1.0f;

// Platforms walk; walls, movable walls and the tree walls are carved out.
// Doors swing and are left walkable; border walls stand outside the platforms.
// Everything is offset by `offset` (template coordinates + offset = world).
void AddStageNavGeometry(const StageTemplate& stage, NavBuildInput& input, const Vector3& offset = Vector3(0));

// The walkable box and the obstacle boxes, one by one (shared with the prefab
// markers so both describe the same geometry).
NavBox PlatformNavBox(const GroundRect& rect);
NavBox WallNavBox(const WallData& wall);
NavBox MoveableWallNavBox(const MoveableWallData& wall);
NavBox BoxNavBox(const BoxData& box);

// Answers the validator's walkability questions on a mesh built for one template.
class StageNavMesh : public StageWalkability {
 public:
  // How far from the mesh a point may lie and still count as on it.
  static constexpr float kOnMeshTolerance = 0.25f;

  // Builds the mesh; Built() tells whether Recast made one.
  StageNavMesh(const StageTemplate& stage, const NavBuildSettings& settings = {});

  bool Built() const { return built_; }
  bool IsOnMesh(const Vector3& point) const override;
  bool IsReachable(const Vector3& from, const Vector3& to) const override;
  // The corners of the path from `from` to `to` (for drawing guard routes);
  // a straight line when there is no complete path.
  std::vector<Vector3> PathCorners(const Vector3& from, const Vector3& to) const;

 private:
  NavigationSystem navigation_;
  bool built_ = false;
  mutable NavPath path_;
};

}  // namespace hb
