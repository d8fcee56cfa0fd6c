/*
 * Turns a stage template's platforms and walls into the boxes a navigation mesh is built from,
 * then answers walkability questions on that mesh. The box helpers map template data to NavBoxes,
 * AddStageNavGeometry shifts them and sorts them into walkable and obstacle lists, and the
 * StageNavMesh constructor feeds those lists to the build. The path queries share path_ as scratch
 * space, each call overwriting the last result.
 */
#include "game/level/StageNavigation.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hb {

// The centre sits half a thickness down, so the box spans y = -1 to 0 and its top is the ground.
NavBox PlatformNavBox(const GroundRect& rect) {
  return NavBox::FromCenterSize({rect.x, -kPlatformThickness * 0.5f, rect.z},
                                {rect.width, kPlatformThickness, rect.length});
}

NavBox WallNavBox(const WallData& wall) {
  return NavBox::FromCenterSize({wall.rect.x, wall.height * 0.5f, wall.rect.z},
                                {wall.rect.width, wall.height, wall.rect.length});
}

NavBox MoveableWallNavBox(const MoveableWallData& wall) {
  const Vector3 center{wall.position.x, wall.posY + wall.size.y * 0.5f, wall.position.z};
  return NavBox::FromCenterSize(center, wall.size, Math::FromEuler({0, wall.yaw, 0}));
}

NavBox BoxNavBox(const BoxData& box) { return NavBox::FromCenterSize(box.center, box.size); }

void AddStageNavGeometry(const StageTemplate& stage, NavBuildInput& input, const Vector3& offset) {
  const Matrix4 shift = glm::translate(Matrix4(1.0f), offset);
  const auto placed = [&](NavBox box) {
    // Multiplying on the left moves the box along the stage axes, even when the box itself is
    // turned by a yaw.
    box.toWorld = shift * box.toWorld;
    return box;
  };
  const EnvironmentData& env = stage.environment;
  for (const PlatformData& platform : env.platforms)
    input.walkableBoxes.push_back(placed(PlatformNavBox(platform.rect)));
  for (const WallData& wall : env.walls) input.obstacleBoxes.push_back(placed(WallNavBox(wall)));
  for (const MoveableWallData& wall : env.moveableWalls)
    input.obstacleBoxes.push_back(placed(MoveableWallNavBox(wall)));
  for (const BoxData& box : env.treeSetup.colliders) input.obstacleBoxes.push_back(placed(BoxNavBox(box)));
}

StageNavMesh::StageNavMesh(const StageTemplate& stage, const NavBuildSettings& settings) {
  NavBuildInput input;
  AddStageNavGeometry(stage, input);
  built_ = navigation_.Build(input, settings);
}

bool StageNavMesh::IsOnMesh(const Vector3& point) const {
  NavHit hit;
  // The search reaches farther than the tolerance, which then measures only sideways: a point 0.5
  // above the mesh can pass, one 0.5 beside its edge fails.
  if (!navigation_.SamplePosition(point, 1.0f, hit)) return false;
  return Math::HorizontalDistance(point, hit.position) <= kOnMeshTolerance;
}

bool StageNavMesh::IsReachable(const Vector3& from, const Vector3& to) const {
  return navigation_.CalculatePath(from, to, path_) == NavPathStatus::Complete;
}

std::vector<Vector3> StageNavMesh::PathCorners(const Vector3& from, const Vector3& to) const {
  if (navigation_.CalculatePath(from, to, path_) != NavPathStatus::Complete || path_.corners.size() < 2)
    return {from, to};
  return path_.corners;
}

}  // namespace hb
