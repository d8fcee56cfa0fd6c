#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace hb {

// A ribbon left behind a moving thing (the sword's blade, a flying weapon):
// every frame it records where its two edge nodes are and rebuilds a mesh
// through the recorded pairs, fading and widening them with age.
//
// The ribbon is drawn by its own root entity "Trail" at the world origin, so
// the recorded world positions are its vertices whatever the owner does; it
// exists while this component is enabled.
class TrajectoryTrail : public Component {
 public:
  // One recorded pair of edge positions.
  struct Point {
    double timeCreated = 0;  // game time, seconds
    Vector3 position0{0, 0, 0};
    Vector3 position1{0, 0, 0};
  };

  // ---- authored ----
  std::shared_ptr<Material> material;  // the ribbon's material (unlit, blended, double-sided suits it)
  float lifeTime = 1;                  // seconds a point lives
  // Colour over a point's age, evenly spaced from new to lifeTime old. Empty:
  // white fading to transparent (every channel 1 − age fraction).
  std::vector<Vector4> colors;
  // Width extension over a point's age, as a fraction of the edge length
  // added on both sides (0: the ribbon spans exactly the two edges). Empty: 0.
  std::vector<float> sizes;
  // A new point is recorded once the owner moved farther than this (units);
  // until then the newest point follows the edges.
  float minVertexDistance = 0.1f;
  // Once it stops emitting and its last point has expired, destroy the trail
  // and the owner's entity.
  bool autoDestruct = false;
  Ref<Entity> endPoint0;  // one edge of the ribbon (the sword's hilt)
  Ref<Entity> endPoint1;  // the other edge (the sword's tip)

  // ---- state ----
  float minVertexDistanceSqr = 0;
  std::vector<Point> points;  // oldest first
  Ref<Entity> trailObject;    // the ribbon's entity "Trail"
  std::shared_ptr<Mesh> trailMesh;
  Vector3 lastPosition{0, 0, 0};

  // Whether new points are recorded; recorded ones live out their lifeTime.
  bool Emit() const { return emit; }
  void SetEmit(bool value) { emit = value; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void RecordPoint(double now);
  void RemoveExpiredPoints(double now);
  void RebuildMesh(double now);

  bool emit = true;
};

}  // namespace hb
