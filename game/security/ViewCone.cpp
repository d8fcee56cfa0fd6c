#include "game/security/ViewCone.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

// Float noise must not turn a hero standing exactly on the rim or on the
// edge of the opening into an unseen one.
constexpr float kRadiusSlack = 1e-4f;  // world units
constexpr float kAngleSlack = 1e-3f;   // degrees
// Points at the zero vector are edge sides that were never refined.
constexpr float kZeroPointSqr = 1e-10f;
// The fan fades from the apex to its rim: alpha factor at the full radius.
constexpr float kRimAlpha = 0.45f;

}  // namespace

int ViewCone::StepCount() const {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::max(0, static_cast<int>(std::nearbyint(viewAngle * meshResolution)));
}

RayFan ViewCone::RaysFromHere() const {
  RayFan rays;
  rays.Gather(GetTransform().Position(), viewRadius, obstacleMask);
  return rays;
}

ViewCastInfo ViewCone::ViewCast(float globalAngle) const { return ViewCast(RaysFromHere(), globalAngle); }

EdgeInfo ViewCone::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const {
  return FindEdge(RaysFromHere(), minViewCast, maxViewCast);
}

ViewCastInfo ViewCone::ViewCast(const RayFan& rays, float globalAngle) const {
  const Vector3 direction = Math::DirectionOfYaw(globalAngle);
  RayFan::Hit hit;
  if (rays.Cast(direction, hit)) return {true, hit.point, hit.distance, globalAngle};
  return {false, rays.Origin() + direction * viewRadius, viewRadius, globalAngle};
}

EdgeInfo ViewCone::FindEdge(const RayFan& rays, const ViewCastInfo& minViewCast,
                            const ViewCastInfo& maxViewCast) const {
  float minAngle = minViewCast.angle;
  float maxAngle = maxViewCast.angle;
  EdgeInfo edge;
  for (int i = 0; i < edgeResolveIterations; ++i) {
    const float angle = (minAngle + maxAngle) * 0.5f;
    const ViewCastInfo cast = ViewCast(rays, angle);
    const bool sameSide = cast.hit == minViewCast.hit && std::abs(minViewCast.dst - cast.dst) <= edgeDstThreshold;
    if (sameSide) {
      minAngle = cast.angle;
      edge.pointA = cast.point;
    } else {
      maxAngle = cast.angle;
      edge.pointB = cast.point;
    }
  }
  return edge;
}

ViewCone::FanInputs ViewCone::FanInputsNow() const {
  const Transform& transform = GetTransform();
  return {transform.Position(), transform.Rotation(),  viewRadius,  viewAngle, meshResolution, edgeDstThreshold,
          maskCutawayDst,       edgeResolveIterations, obstacleMask};
}

void ViewCone::DrawFieldOfView() {
  if (!mesh) return;
  const FanInputs inputs = FanInputsNow();
  // Most cameras, guns and standing guards hold still over still walls: the fan they would build is the one they have.
  const bool same = builtMesh_ == mesh.get() && builtVersion_ == mesh->Version() && inputs == builtFrom_ &&
                    !Physics::SolidsChangedSince(builtAtStamp_, inputs.position, viewRadius, obstacleMask);
  if (same) return;
  BuildFan(inputs);
  builtFrom_ = inputs;
  builtAtStamp_ = Physics::SolidsStamp();
  builtMesh_ = mesh.get();
  builtVersion_ = mesh->Version();
}

void ViewCone::BuildFan(const FanInputs& inputs) {
  const int stepCount = StepCount();
  const float stepAngle = stepCount > 0 ? viewAngle / static_cast<float>(stepCount) : 0;
  const float firstAngle = Math::ToEuler(inputs.rotation).y - viewAngle * 0.5f;
  fanRays_.Gather(inputs.position, viewRadius, obstacleMask);

  viewPoints_.clear();
  ViewCastInfo previous;
  for (int i = 0; i <= stepCount; ++i) {
    const ViewCastInfo cast = ViewCast(fanRays_, firstAngle + stepAngle * static_cast<float>(i));
    if (i > 0) {
      const bool lengthJumps = std::abs(previous.dst - cast.dst) > edgeDstThreshold;
      if (previous.hit != cast.hit || (previous.hit && cast.hit && lengthJumps)) {
        const EdgeInfo edge = FindEdge(fanRays_, previous, cast);
        if (glm::dot(edge.pointA, edge.pointA) >= kZeroPointSqr) viewPoints_.push_back(edge.pointA);
        if (glm::dot(edge.pointB, edge.pointB) >= kZeroPointSqr) viewPoints_.push_back(edge.pointB);
      }
    }
    viewPoints_.push_back(cast.point);
    previous = cast;
  }

  // Vertex 0 is the apex; the others are the fan's points in local space.
  const Matrix4 worldToLocal = GetTransform().WorldToLocal();
  const Vector3 cutaway(0, 0, maskCutawayDst);
  const float fadePerUnit = viewRadius > 0 ? (1 - kRimAlpha) / viewRadius : 0;
  const size_t vertexCount = viewPoints_.size() + 1;
  mesh->positions.clear();
  mesh->colors.clear();
  mesh->uvs.clear();
  mesh->positions.reserve(vertexCount);
  mesh->colors.reserve(vertexCount);
  mesh->positions.emplace_back(0, 0, 0);
  mesh->colors.emplace_back(1, 1, 1, 1);
  for (const Vector3& point : viewPoints_) {
    const Vector3 local = Vector3(worldToLocal * Vector4(point, 1)) + cutaway;
    mesh->positions.push_back(local);
    const float reach = std::sqrt(local.x * local.x + local.z * local.z);
    mesh->colors.emplace_back(1, 1, 1, std::max(kRimAlpha, 1 - reach * fadePerUnit));
  }
  // The fan's triangles go round from the apex; their count follows the rim's.
  const size_t indexCount = vertexCount >= 3 ? 3 * (vertexCount - 2) : 0;
  if (mesh->indices.size() != indexCount) {
    mesh->indices.clear();
    for (uint32_t k = 0; k + 2 < vertexCount; ++k) {
      mesh->indices.push_back(0);
      mesh->indices.push_back(k + 1);
      mesh->indices.push_back(k + 2);
    }
  }
  // The fan is flat and level, its triangles wound to face the world's up
  // (yaw grows clockwise seen from above): one normal for every vertex.
  const Vector3 up = glm::normalize(glm::inverse(inputs.rotation) * kUp);
  mesh->normals.assign(vertexCount, up);
  mesh->MarkChanged();
}

void ViewCone::LateUpdate() { DrawFieldOfView(); }

Routine ViewCone::IFindPlayerWithDelay(float delay) {
  while (true) {
    co_await Seconds(delay);
    FindPlayer();
  }
}

void ViewCone::CreateViewMesh() {
  mesh = std::make_shared<Mesh>("View Mesh");
  if (meshRenderer) meshRenderer->mesh = mesh;
}

void ViewCone::SetMaterial(const std::shared_ptr<Material>& material) {
  if (meshRenderer) meshRenderer->material = material;
}

const Transform& ViewCone::Eye() const { return transf ? transf->GetTransform() : GetTransform(); }

bool ViewCone::SeesPoint(const Vector3& target) const {
  const Transform& eye = Eye();
  const Vector3 eyePosition = eye.Position();
  const Vector3 toTarget(target.x - eyePosition.x, 0, target.z - eyePosition.z);
  const float distance = glm::length(toTarget);
  if (distance > viewRadius + kRadiusSlack) return false;

  const Vector3 forward3 = eye.Forward();
  const Vector3 forward(forward3.x, 0, forward3.z);
  const float forwardLength = glm::length(forward);
  if (forwardLength > 0 && distance > 0) {
    const float cosine = glm::dot(forward, toTarget) / (forwardLength * distance);
    const float angle = std::acos(Math::Clamp(cosine, -1, 1)) * Math::kRad2Deg;
    if (angle > viewAngle * 0.5f + kAngleSlack) return false;
  }

  if (distance <= 0) return true;
  return !Physics::Raycast(GetTransform().Position(), toTarget / distance, distance, obstacleMask);
}

Player* ViewCone::Hero() { return Player::Instance(); }

}  // namespace hb
