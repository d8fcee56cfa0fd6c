/*
 * Builds or reads back the level's Detour mesh and answers nearest-point and path queries on it.
 * Build prepares a whole Mesh aside and swaps it in only on success. A path query snaps the start
 * to a polygon, has FindCorridor fill the shared `polygons` buffer, then draws the corners out of
 * that same buffer, so no other corridor search may run between the two steps.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshQuery.h"

namespace hb {

bool NavigationSystem::Mesh::Init(DetourNavMeshPtr mesh) {
  // The query keeps only a plain pointer to the mesh, so the mesh must be owned by this object
  // first.
  navMesh = std::move(mesh);
  query.reset(dtAllocNavMeshQuery());
  return query && dtStatusSucceed(query->init(navMesh.get(), kMaxSearchNodes));
}

bool NavigationSystem::Mesh::FindNearest(const Vector3& point, const Vector3& extents, dtPolyRef& ref,
                                         Vector3& nearest) const {
  ref = 0;
  const dtStatus status = query->findNearestPoly(Ptr(point), Ptr(extents), &filter, &ref, Ptr(nearest));
  // Detour succeeds with a zero ref when the box holds no polygon, so the status alone does not
  // mean a hit.
  return dtStatusSucceed(status) && ref != 0;
}

NavigationSystem::Mesh::Corridor NavigationSystem::Mesh::FindCorridor(dtPolyRef startRef, const Vector3& start,
                                                                      const Vector3& target, const Vector3& extents) {
  Corridor corridor;
  dtPolyRef endRef = 0;
  Vector3 onTarget;
  if (!FindNearest(target, extents, endRef, onTarget)) return corridor;
  const dtStatus status = query->findPath(startRef, endRef, Ptr(start), Ptr(onTarget), &filter, polygons.data(),
                                          &corridor.count, kMaxPathPolygons);
  if (dtStatusFailed(status) || corridor.count == 0) {
    corridor.count = 0;
    return corridor;
  }
  // Detour reports a search that stopped short as success with the partial
  // bit; a corridor cut by the buffer ends elsewhere than the target polygon.
  const dtPolyRef last = polygons[static_cast<std::size_t>(corridor.count - 1)];
  if (!dtStatusDetail(status, DT_PARTIAL_RESULT) && last == endRef) {
    corridor.status = NavPathStatus::Complete;
    corridor.end = onTarget;
  } else {
    // Also reached when the corridor fills the buffer: its last polygon is then not `endRef`. The
    // path ends at the point of that last polygon closest to the raw target, or at `start` if
    // Detour cannot compute one.
    corridor.status = NavPathStatus::Partial;
    corridor.end = start;
    query->closestPointOnPoly(last, Ptr(target), Ptr(corridor.end), nullptr);
  }
  return corridor;
}

float NavigationSystem::Mesh::HeightAt(dtPolyRef ref, const Vector3& point) const {
  float height = point.y;
  return dtStatusSucceed(query->getPolyHeight(ref, Ptr(point), &height)) ? height : point.y;
}

// Defaulted here rather than in the header because destroying `mesh_` needs the full Mesh type.
NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

NavigationSystem* NavigationSystem::Current() {
  return Engine::Exists() ? Engine::Current().GetSystem<NavigationSystem>() : nullptr;
}

bool NavigationSystem::Build(const NavBuildInput& input, const NavBuildSettings& settings) {
  std::string error;
  const std::optional<NavMeshCache::Key> key = cache_ ? std::optional(cache_->KeyFor(input, settings)) : std::nullopt;
  std::vector<unsigned char> tile = key ? cache_->Find(*key) : std::vector<unsigned char>{};
  DetourNavMeshPtr built = tile.empty() ? nullptr : LoadNavMeshData(tile, error);
  // A kept tile Detour will not take is built again like a missing one.
  const bool kept = built != nullptr;
  if (!kept) {
    // A message left by a failed read-back would otherwise fail this build too, since `error`
    // alone decides the outcome below.
    error.clear();
    tile = BuildNavMeshData(input, settings, error);
    if (error.empty()) built = LoadNavMeshData(tile, error);
  }
  auto mesh = std::make_unique<Mesh>();
  // The move empties `built`, which is why `kept` is worked out before it.
  if (built && !mesh->Init(std::move(built))) error = "Detour could not set up path queries on the mesh";
  if (!error.empty()) {
    Log::Error("Navigation mesh not built: {}", error);
    return false;
  }
  mesh_ = std::move(mesh);
  settings_ = settings;
  ++generation_;
  if (kept) {
    Log::Info("Navigation mesh read back from {}: {} polygons", key->file.string(), PolygonCount());
  } else {
    // Stored only after Detour has taken the tile and set up its query, so a tile that fails
    // either step never reaches the cache.
    if (key) cache_->Store(*key, tile);
    Log::Info("Navigation mesh built: {} polygons", PolygonCount());
  }
  return true;
}

void NavigationSystem::Clear() {
  mesh_.reset();
  ++generation_;
}

bool NavigationSystem::HasMesh() const { return mesh_ != nullptr; }

int NavigationSystem::PolygonCount() const {
  if (!mesh_) return 0;
  const dtNavMesh& mesh = *mesh_->navMesh;
  // Tile 0 is enough: the whole level is loaded from one packed tile.
  const dtMeshTile* tile = mesh.getTile(0);
  return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

bool NavigationSystem::SamplePosition(const Vector3& point, float maxDistance, NavHit& hit) const {
  // Written as a negation so that a NaN distance is refused as well as a negative one.
  if (!mesh_ || !(maxDistance >= 0)) return false;
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!mesh_->FindNearest(point, Vector3(maxDistance), ref, nearest)) return false;
  const float distance = glm::distance(point, nearest);
  // The search box reaches further at its corners than `maxDistance`: with 1, a point off by (0.9,
  // 0, 0.9) lies in the box but is about 1.27 away.
  if (distance > maxDistance) return false;
  hit.position = nearest;
  hit.distance = distance;
  return true;
}

NavPathStatus NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) const {
  // Cleared first, with the status set only after the corners are in, so every early return leaves
  // an empty path that reads None.
  path.Clear();
  if (!mesh_) return path.status;
  dtPolyRef startRef = 0;
  Vector3 start;
  if (!mesh_->FindNearest(from, queryExtents_, startRef, start)) return path.status;
  const Mesh::Corridor corridor = mesh_->FindCorridor(startRef, start, to, queryExtents_);
  if (corridor.status == NavPathStatus::None) return path.status;
  int cornerCount = 0;
  const dtStatus status = mesh_->query->findStraightPath(
      Ptr(start), Ptr(corridor.end), mesh_->polygons.data(), corridor.count, mesh_->cornerPoints.data(),
      mesh_->cornerFlags.data(), mesh_->cornerPolygons.data(), &cornerCount, kMaxPathCorners);
  if (dtStatusFailed(status)) return path.status;
  for (int i = 0; i < cornerCount; ++i) {
    const float* p = &mesh_->cornerPoints[static_cast<std::size_t>(3 * i)];
    path.corners.emplace_back(p[0], p[1], p[2]);
  }
  path.status = corridor.status;
  return path.status;
}

}  // namespace hb
