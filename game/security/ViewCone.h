#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/RayFan.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/core/Layers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hb {

class Player;

// One obstacle ray of a view cone.
struct ViewCastInfo {
  bool hit = false;        // the ray met an obstacle
  Vector3 point{0, 0, 0};  // where the ray ended (world)
  float dst = 0;           // its length, world units
  float angle = 0;         // its world yaw, degrees
};

// The two rays closest to an obstacle edge, one on each side (world points;
// the zero vector when a side was never refined).
struct EdgeInfo {
  Vector3 pointA{0, 0, 0};
  Vector3 pointB{0, 0, 0};
};

// The shared part of the view cones (ArcFOV, TestFOV): a flat fan of
// `viewRadius` and `viewAngle` around the entity's yaw, each ray cut at the
// first obstacle, rebuilt as a mesh every frame; and the geometric half of the
// sight test. Angles are world yaws in degrees (yaw a faces (sin a, 0, cos a)).
//
// The fan lies level at the height of this component's entity, and so does
// the ray that decides whether an obstacle hides the hero: only obstacles that
// cross that height cut the cone or block sight. Put the cone's entity above
// low walls (1.2) and below the tall ones.
class ViewCone : public Component {
 public:
  // ---- authored ----
  float viewRadius = 6;  // world units
  float viewAngle = 80;  // full opening, degrees
  // The eye: its position and forward (flattened to the ground plane) are the
  // apex and the centre of the sight test. Empty: this component's entity.
  Ref<Entity> transf;
  // Shows the fan; the cone gives it its mesh at start.
  Ref<MeshRenderer> meshRenderer;
  std::shared_ptr<Material> matGreen;  // calm
  std::shared_ptr<Material> matRed;    // seeing
  // Layers that block sight and cut the fan.
  LayerMask obstacleMask = LayerBit(Layers::Obstacle);
  // Rays per degree of opening.
  float meshResolution = 0.5f;
  // Bisection rays spent on each obstacle edge.
  int32_t edgeResolveIterations = 4;
  // A jump in length between neighbouring rays that counts as an edge (world units).
  float edgeDstThreshold = 0.5f;
  // Every vertex but the apex is pushed this far along the cone's local +z,
  // so the fan's rim tucks a little into the walls it meets.
  float maskCutawayDst = 0.1f;

  // ---- state ----
  std::shared_ptr<Mesh> mesh;  // "View Mesh", made at start
  bool playerInSight = false;  // result of the last sight test

  float ViewRadius() const { return viewRadius; }
  void SetViewRadius(float radius) { viewRadius = radius; }
  float ViewAngle() const { return viewAngle; }
  void SetViewAngle(float angle) { viewAngle = angle; }

  // One ray from this component's position along yaw `globalAngle`, at most
  // viewRadius long, against obstacleMask.
  ViewCastInfo ViewCast(float globalAngle) const;
  // Bisects between two rays of the fan whose ends jump (docs/cones.md): each
  // middle ray that ends like `minViewCast` moves the min side, any other the
  // max side. The comparison is always with `minViewCast`.
  EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
  // Rebuilds the fan mesh for the current placement, unless nothing it is
  // made of changed since the last build: the cone's world placement, its
  // fields, and the solid colliders on obstacleMask within its reach.
  void DrawFieldOfView();
  // Number of rays of the fan minus one: viewAngle × meshResolution, halves to even.
  int StepCount() const;

  // The sight test: compares with playerInSight and reacts to a change.
  virtual void FindPlayer() = 0;

  void LateUpdate() override;

 protected:
  // Runs FindPlayer every `delay` seconds, the first after one delay.
  Routine IFindPlayerWithDelay(float delay);
  // Makes the "View Mesh" and gives it to the renderer.
  void CreateViewMesh();
  void SetMaterial(const std::shared_ptr<Material>& material);
  // The eye's transform (transf, or this component's own).
  const Transform& Eye() const;
  // Distance, angle and obstacle tests against the hero's position (the
  // steps shared by the cones): within viewRadius horizontally, within half
  // the opening of the eye's forward, and no obstacle on the level ray from
  // this component's position.
  bool SeesPoint(const Vector3& target) const;
  // The hero of the loaded scenes, or nullptr.
  static Player* Hero();

 private:
  // The same through rays gathered at the apex (a fan casts about fifty).
  ViewCastInfo ViewCast(const RayFan& rays, float globalAngle) const;
  EdgeInfo FindEdge(const RayFan& rays, const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
  // Rays from this component's position against obstacleMask, gathered now.
  RayFan RaysFromHere() const;

  // What the fan was last built from: DrawFieldOfView skips a rebuild that
  // would give the same mesh.
  struct FanInputs {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float viewRadius = 0, viewAngle = 0, meshResolution = 0, edgeDstThreshold = 0, maskCutawayDst = 0;
    int32_t edgeResolveIterations = 0;
    LayerMask obstacleMask = 0;
    bool operator==(const FanInputs&) const = default;
  };
  FanInputs FanInputsNow() const;
  void BuildFan(const FanInputs& inputs);

  std::vector<Vector3> viewPoints_;  // world points of the fan, reused every build
  RayFan fanRays_;                   // gathered at each build, its storage reused
  FanInputs builtFrom_;
  std::uint64_t builtAtStamp_ = 0;  // Physics::SolidsStamp after the last build
  Mesh* builtMesh_ = nullptr;       // the mesh last built into, and its version then
  uint32_t builtVersion_ = 0;
};

}  // namespace hb
