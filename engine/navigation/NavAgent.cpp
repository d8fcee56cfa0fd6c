#include "engine/navigation/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/scene/Entity.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

// An entity found farther than this from where the agent left it was moved
// from outside, and the agent re-anchors there.
constexpr float kOutsideMoveTolerance = 0.01f;
// Closer than this to its stopping point, an agent has arrived.
constexpr float kArrivalTolerance = 1e-3f;

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }
Vector3 Horizontal(const Vector3& v) { return {v.x, 0, v.z}; }

}  // namespace

// The agent's hold on the mesh: its polygon corridor (current polygon first,
// the path's end polygon last) and the mesh generation it belongs to.
struct NavAgent::Motion {
  Motion() { corridor.init(NavigationSystem::kMaxPathPolygons); }

  Vector3 Position() const { return ToVector(corridor.getPos()); }

  // Corners of the rest of the path into the mesh's buffers; returns how many
  // and sets `length` to the distance along them to the path's end.
  int Corners(NavigationSystem::Mesh& mesh, float& length) {
    const int count =
        corridor.findCorners(mesh.cornerPoints.data(), mesh.cornerFlags.data(), mesh.cornerPolygons.data(),
                             NavigationSystem::kMaxPathCorners, mesh.query.get(), &mesh.filter);
    Vector3 previous = Position();
    length = 0;
    for (int i = 0; i < count; ++i) {
      const Vector3 corner = ToVector(&mesh.cornerPoints[static_cast<std::size_t>(3 * i)]);
      length += glm::distance(previous, corner);
      previous = corner;
    }
    // Fewer corners than the path has: the rest counts as a straight line.
    if (count == 0 || (mesh.cornerFlags[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END) == 0)
      length += glm::distance(previous, ToVector(corridor.getTarget()));
    return count;
  }

  dtPathCorridor corridor;
  int generation = -1;  // -1: not on any mesh
};

NavAgent::NavAgent() : motion_(std::make_unique<Motion>()) {}
NavAgent::~NavAgent() = default;

bool NavAgent::SetDestination(const Vector3& target) {
  NavigationSystem* navigation = NavigationSystem::Current();
  if (navigation == nullptr || !IsActiveAndEnabled() || !Anchor(*navigation)) return false;
  return Plan(*navigation, target);
}

bool NavAgent::Warp(const Vector3& point) {
  NavigationSystem* navigation = NavigationSystem::Current();
  if (navigation == nullptr || !PlaceOnMesh(*navigation, point)) return false;
  ResetPath();
  return true;
}

void NavAgent::ResetPath() {
  hasPath_ = false;
  pathStatus_ = NavPathStatus::None;
  remainingDistance_ = 0;
  Stand();
  if (motion_->generation >= 0) motion_->corridor.reset(motion_->corridor.getFirstPoly(), motion_->corridor.getPos());
}

void NavAgent::Update() {
  NavigationSystem* navigation = NavigationSystem::Current();
  if (navigation == nullptr || !Anchor(*navigation)) {
    if (hasPath_) ResetPath();
    Stand();
    return;
  }
  if (!hasPath_) {
    Stand();
    return;
  }
  if (const float dt = Time::DeltaTime(); dt > 0) Steer(*navigation, dt);
}

void NavAgent::OnDisable() { ResetPath(); }

bool NavAgent::Anchor(NavigationSystem& navigation) {
  const Vector3 at = GetTransform().Position();
  if (navigation.mesh_ && motion_->generation == navigation.Generation() &&
      glm::distance(at, motion_->Position()) <= kOutsideMoveTolerance)
    return true;
  if (!PlaceOnMesh(navigation, at)) {
    motion_->generation = -1;
    return false;
  }
  if (hasPath_ && !Plan(navigation, destination_)) ResetPath();
  return true;
}

bool NavAgent::PlaceOnMesh(NavigationSystem& navigation, const Vector3& point) {
  dtPolyRef ref = 0;
  Vector3 onMesh;
  if (!navigation.mesh_ || !navigation.mesh_->FindNearest(point, navigation.QueryExtents(), ref, onMesh)) return false;
  motion_->corridor.reset(ref, Ptr(onMesh));
  motion_->generation = navigation.Generation();
  GetTransform().SetPosition(onMesh);
  if (!radiusWarned_ && radius > navigation.Settings().agentRadius + 1e-4f) {
    radiusWarned_ = true;
    Log::Warning("NavAgent '{}': radius {} is wider than the {} the navigation mesh was built for; it may brush walls",
                 GetEntity().Name(), radius, navigation.Settings().agentRadius);
  }
  return true;
}

bool NavAgent::Plan(NavigationSystem& navigation, const Vector3& target) {
  NavigationSystem::Mesh& mesh = *navigation.mesh_;
  const NavigationSystem::Mesh::Corridor corridor =
      mesh.FindCorridor(motion_->corridor.getFirstPoly(), motion_->Position(), target, navigation.QueryExtents());
  if (corridor.status == NavPathStatus::None) return false;
  motion_->corridor.setCorridor(Ptr(corridor.end), mesh.polygons.data(), corridor.count);
  destination_ = target;
  pathStatus_ = corridor.status;
  hasPath_ = true;
  motion_->Corners(mesh, remainingDistance_);
  return true;
}

void NavAgent::Steer(NavigationSystem& navigation, float dt) {
  NavigationSystem::Mesh& mesh = *navigation.mesh_;
  const Vector3 start = motion_->Position();
  const int cornerCount = motion_->Corners(mesh, remainingDistance_);
  const float toStop = remainingDistance_ - stoppingDistance;
  if (toStop <= kArrivalTolerance) {
    Arrive();
    return;
  }

  Vector3 desired(0);
  const Vector3 next = cornerCount > 0 ? ToVector(mesh.cornerPoints.data()) : ToVector(motion_->corridor.getTarget());
  const Vector3 toNext = Horizontal(next - start);
  const float toNextLength = glm::length(toNext);
  if (!isStopped && toNextLength > 1e-6f) {
    // Brake in time: the speed from which `acceleration` stops within toStop.
    const float brakingSpeed = std::sqrt(2 * std::max(acceleration, 0.0f) * toStop);
    desired = toNext * (std::min(std::max(speed, 0.0f), brakingSpeed) / toNextLength);
  }
  Vector3 horizontal = Horizontal(velocity_);
  Vector3 change = desired - horizontal;
  const float maxChange = std::max(acceleration, 0.0f) * dt;
  if (const float length = glm::length(change); length > maxChange) change *= maxChange / length;
  horizontal += change;

  Vector3 step = horizontal * dt;
  // Never past the stopping point, whatever the frame time.
  if (const float length = glm::length(step); length > toStop) step *= toStop / length;
  const Vector3 wanted = start + step;
  motion_->corridor.movePosition(Ptr(wanted), mesh.query.get(), &mesh.filter);
  const Vector3 reached = motion_->Position();
  GetTransform().SetPosition(reached);
  velocity_ = (reached - start) / dt;
  Turn(dt);

  motion_->Corners(mesh, remainingDistance_);
  if (remainingDistance_ - stoppingDistance <= kArrivalTolerance) Arrive();
}

void NavAgent::Arrive() {
  // Within the tolerance counts as there, so the arrival test
  // (remaining <= stoppingDistance, velocity zero) holds exactly.
  remainingDistance_ = std::min(remainingDistance_, stoppingDistance);
  Stand();
}

void NavAgent::Turn(float dt) {
  const Vector3 heading = Horizontal(velocity_);
  if (!updateRotation || glm::length(heading) < 1e-3f) return;
  Transform& transform = GetTransform();
  const float yaw = transform.EulerAngles().y;
  const float maxTurn = std::max(angularSpeed, 0.0f) * dt;
  const float turn = Math::Clamp(Math::DeltaAngle(yaw, Math::YawOf(heading)), -maxTurn, maxTurn);
  transform.SetEulerAngles({0, yaw + turn, 0});
}

void NavAgent::Stand() { velocity_ = Vector3(0); }

}  // namespace hb
