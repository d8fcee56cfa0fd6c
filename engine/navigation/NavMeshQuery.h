#pragma once

// Module-internal: includes Detour. Shared by NavigationSystem and NavAgent.

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourNavMeshQuery.h>

#include <array>

namespace hb {

struct DetourQueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// The current mesh with its query object and the scratch buffers every
// query works in (allocated once with the mesh; main thread only).
struct NavigationSystem::Mesh {
  // Search nodes of one path query: more than the polygons of a whole level,
  // so a search that fails to reach its target has seen everything reachable.
  static constexpr int kMaxSearchNodes = 8192;

  // Takes ownership of `mesh`; false when Detour cannot set up the query.
  bool Init(DetourNavMeshPtr mesh);

  // The polygon under or nearest to `point` within `extents` (half sizes) and
  // the nearest point on it. False when there is none.
  bool FindNearest(const Vector3& point, const Vector3& extents, dtPolyRef& ref, Vector3& nearest) const;

  struct Corridor {
    NavPathStatus status = NavPathStatus::None;
    int count = 0;  // polygons in `polygons`
    Vector3 end{};  // where the path ends: on the target's polygon, or the closest reachable point
  };
  // Polygon corridor from `start` on `startRef` toward `target` (its polygon
  // is the nearest within `extents`), written to `polygons`.
  Corridor FindCorridor(dtPolyRef startRef, const Vector3& start, const Vector3& target, const Vector3& extents);

  // Surface height under `point` on polygon `ref` (detail mesh); keeps
  // `point.y` where the polygon does not cover it.
  float HeightAt(dtPolyRef ref, const Vector3& point) const;

  DetourNavMeshPtr navMesh;
  std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
  dtQueryFilter filter;
  std::array<dtPolyRef, kMaxPathPolygons> polygons{};
  std::array<float, 3 * kMaxPathCorners> cornerPoints{};
  std::array<unsigned char, kMaxPathCorners> cornerFlags{};
  std::array<dtPolyRef, kMaxPathCorners> cornerPolygons{};
};

inline const float* Ptr(const Vector3& v) { return &v.x; }
inline float* Ptr(Vector3& v) { return &v.x; }

}  // namespace hb
