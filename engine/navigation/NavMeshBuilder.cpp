#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace hb {
namespace {

// A single tile's grid above this many columns is refused: its column table
// alone would take hundreds of megabytes, which means stray geometry far away.
constexpr long kMaxGridColumns = 1L << 22;
// What a kept tile's bounds may be: no level reaches this far from the
// origin, and no walkable area is narrower than this (world units).
constexpr float kMaxTileCoordinate = 100000.0f;
constexpr float kMinTileWidth = 0.5f;
// Every polygon gets this flag, so Detour's default filter accepts it.
constexpr unsigned short kWalkableFlag = 1;

// Keeps Recast's error lines so a failed stage can say why.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  const std::string& Errors() const { return errors_; }

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors_.empty()) errors_ += "; ";
    errors_.append(message, static_cast<std::size_t>(std::max(length, 0)));
  }

 private:
  std::string errors_;
};

template <typename T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

// Triangle soup in Recast's layout: xyz per vertex, three indices per triangle.
struct TriangleSoup {
  std::vector<float> vertices;
  std::vector<int> indices;

  int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  bool AllFinite() const {
    return std::all_of(vertices.begin(), vertices.end(), [](float v) { return std::isfinite(v); });
  }

  void Add(const Vector3& a, const Vector3& b, const Vector3& c) {
    for (const Vector3* v : {&a, &b, &c}) {
      indices.push_back(VertexCount());
      vertices.insert(vertices.end(), {v->x, v->y, v->z});
    }
  }

  // The twelve triangles of a box, each wound with its normal pointing out of
  // the box whatever the placement (a mirrored box flips the corner order).
  void AddBox(const NavBox& box) {
    Vector3 corners[8];
    box.Corners(corners);
    for (int axis = 0; axis < 3; ++axis) {
      const int b1 = 1 << ((axis + 1) % 3), b2 = 1 << ((axis + 2) % 3);
      const Vector3 along(box.toWorld[axis]);
      // A box flat along this axis still needs its faces told apart.
      const Vector3 outAxis = glm::dot(along, along) > 1e-12f ? along
                                                              : glm::cross(Vector3(box.toWorld[(axis + 1) % 3]),
                                                                           Vector3(box.toWorld[(axis + 2) % 3]));
      for (int side = 0; side < 2; ++side) {
        const int base = side ? (1 << axis) : 0;
        const Vector3 out = side ? outAxis : -outAxis;
        const Vector3 q[4] = {corners[base], corners[base | b1], corners[base | b1 | b2], corners[base | b2]};
        AddFacing(q[0], q[1], q[2], out);
        AddFacing(q[0], q[2], q[3], out);
      }
    }
  }

  void AddFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& out) {
    if (glm::dot(glm::cross(b - a, c - a), out) >= 0)
      Add(a, b, c);
    else
      Add(a, c, b);
  }
};

std::size_t Align4(std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; }

int CellsCeil(float length, float cell) { return static_cast<int>(std::ceil(length / cell)); }
int CellsFloor(float length, float cell) { return static_cast<int>(std::floor(length / cell)); }

}  // namespace

std::vector<unsigned char> BuildNavMeshData(const NavBuildInput& input, const NavBuildSettings& s, std::string& error) {
  error = ValidateNavBuildSettings(s);
  if (!error.empty()) return {};

  TriangleSoup walkable;
  for (const NavBox& box : input.walkableBoxes) walkable.AddBox(box);
  for (const NavTriangle& t : input.walkableTriangles) walkable.Add(t.a, t.b, t.c);
  TriangleSoup obstacles;
  for (const NavBox& box : input.obstacleBoxes) obstacles.AddBox(box);
  if (walkable.TriangleCount() == 0) {
    error = "no walkable geometry (no walkable box or triangle)";
    return {};
  }
  if (!walkable.AllFinite() || !obstacles.AllFinite()) {
    error = fmt::format("{} geometry has a coordinate that is not a finite number",
                        walkable.AllFinite() ? "obstacle" : "walkable");
    return {};
  }

  const int walkableHeight = CellsCeil(s.agentHeight, s.cellHeight);
  const int walkableClimb = CellsFloor(s.agentMaxClimb, s.cellHeight);
  const int walkableRadius = CellsCeil(s.agentRadius, s.cellSize);
  const float cellArea = s.cellSize * s.cellSize;

  // The grid covers the walkable geometry, and above its highest point the
  // clearance an agent needs, so obstacles standing on top are seen.
  float bmin[3], bmax[3];
  rcCalcBounds(walkable.vertices.data(), walkable.VertexCount(), bmin, bmax);
  // Recast rounds a surface up to the next voxel top. With the voxel layers on
  // whole multiples of cellHeight (a hair above, against float noise), floors
  // authored at such heights come out exact instead of a voxel high. The
  // extra layer below keeps the lowest geometry inside the grid.
  bmin[1] = (std::floor(bmin[1] / s.cellHeight) - 0.99f) * s.cellHeight;
  bmax[1] += s.agentHeight + s.cellHeight;
  int width = 0, height = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &width, &height);
  if (static_cast<long>(width) * height > kMaxGridColumns) {
    error = fmt::format(
        "the walkable geometry spans {:.1f} x {:.1f} units, a {} x {} grid at cellSize {} (at most {} cells); "
        "raise cellSize or leave far-away geometry out",
        bmax[0] - bmin[0], bmax[2] - bmin[2], width, height, s.cellSize, kMaxGridColumns);
    return {};
  }

  BuildContext ctx;
  auto fail = [&](const char* stage) {
    error = fmt::format("Recast failed at {}{}{}", stage, ctx.Errors().empty() ? "" : ": ", ctx.Errors());
    return std::vector<unsigned char>{};
  };

  RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, width, height, bmin, bmax, s.cellSize, s.cellHeight))
    return fail("the heightfield");

  std::vector<unsigned char> areas(static_cast<std::size_t>(walkable.TriangleCount()), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, walkable.vertices.data(), walkable.VertexCount(),
                          walkable.indices.data(), walkable.TriangleCount(), areas.data());
  if (!rcRasterizeTriangles(&ctx, walkable.vertices.data(), walkable.VertexCount(), walkable.indices.data(),
                            areas.data(), walkable.TriangleCount(), *solid, walkableClimb))
    return fail("rasterizing the walkable geometry");
  // Low steps become walkable now, before obstacles go in, so no obstacle is
  // ever taken for a step.
  rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);

  if (obstacles.TriangleCount() > 0) {
    // A merge threshold of -1 lets the obstacle's area win wherever its
    // voxels join a walkable span: a box standing on a floor, however low,
    // leaves no walkable top on that column.
    std::vector<unsigned char> nullAreas(static_cast<std::size_t>(obstacles.TriangleCount()), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, obstacles.vertices.data(), obstacles.VertexCount(), obstacles.indices.data(),
                              nullAreas.data(), obstacles.TriangleCount(), *solid, -1))
      return fail("rasterizing the obstacles");
  }
  rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *compact))
    return fail("the compact heightfield");
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, walkableRadius, *compact)) return fail("eroding by agentRadius");

  const int minRegion = static_cast<int>(s.regionMinArea / cellArea);
  const int mergeRegion = static_cast<int>(s.regionMergeArea / cellArea);
  if (s.partition == NavPartition::Watershed) {
    if (!rcBuildDistanceField(&ctx, *compact)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *compact, 0, minRegion, mergeRegion)) return fail("the watershed regions");
  } else if (!rcBuildRegionsMonotone(&ctx, *compact, 0, minRegion, mergeRegion)) {
    return fail("the monotone regions");
  }

  RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, s.edgeMaxError / s.cellSize,
                                    CellsFloor(s.edgeMaxLength, s.cellSize), *contours, RC_CONTOUR_TESS_WALL_EDGES))
    return fail("the contours");

  RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys)) return fail("the polygon mesh");
  if (polys->npolys == 0) {
    error = fmt::format(
        "no walkable area is left: every walkable surface is narrower than twice agentRadius ({}), steeper than "
        "agentMaxSlope ({}), under less than agentHeight ({}) of clearance or smaller than regionMinArea ({})",
        s.agentRadius, s.agentMaxSlope, s.agentHeight, s.regionMinArea);
    return {};
  }

  RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *compact, s.detailSampleDistance, s.detailSampleMaxError, *detail))
    return fail("the detail mesh");

  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = kWalkableFlag;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = s.cellSize;
  params.ch = s.cellHeight;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = fmt::format("Detour could not pack the mesh ({} vertices, {} polygons; at most 65535 vertices)",
                        polys->nverts, polys->npolys);
    return {};
  }
  std::vector<unsigned char> packed(data, data + dataSize);
  dtFree(data);
  return packed;
}

std::string CheckNavMeshData(std::span<const unsigned char> data) {
  const std::size_t headerSize = Align4(sizeof(dtMeshHeader));
  if (data.size() < headerSize) return fmt::format("{} bytes, shorter than a tile header", data.size());
  dtMeshHeader header;
  std::memcpy(&header, data.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
    return fmt::format("not a tile of Detour's format {}", DT_NAVMESH_VERSION);
  const int counts[] = {header.vertCount,       header.polyCount,      header.maxLinkCount, header.detailMeshCount,
                        header.detailVertCount, header.detailTriCount, header.bvNodeCount,  header.offMeshConCount};
  if (std::any_of(std::begin(counts), std::end(counts), [](int n) { return n < 0; })) return "a negative count";
  // The layout dtNavMesh::addTile reads, part by part.
  const auto part = [](std::size_t item, int count) { return Align4(item * static_cast<std::size_t>(count)); };
  const std::size_t vertsAt = headerSize;
  const std::size_t polysAt = vertsAt + part(sizeof(float) * 3, header.vertCount);
  const std::size_t linksAt = polysAt + part(sizeof(dtPoly), header.polyCount);
  const std::size_t detailMeshesAt = linksAt + part(sizeof(dtLink), header.maxLinkCount);
  const std::size_t detailVertsAt = detailMeshesAt + part(sizeof(dtPolyDetail), header.detailMeshCount);
  const std::size_t detailTrisAt = detailVertsAt + part(sizeof(float) * 3, header.detailVertCount);
  const std::size_t bvNodesAt = detailTrisAt + part(4, header.detailTriCount);
  const std::size_t offMeshAt = bvNodesAt + part(sizeof(dtBVNode), header.bvNodeCount);
  const std::size_t expected = offMeshAt + part(sizeof(dtOffMeshConnection), header.offMeshConCount);
  if (expected != data.size())
    return fmt::format("its header's counts make {} bytes, the tile has {}", expected, data.size());
  if (header.offMeshConCount != 0 || header.detailMeshCount != header.polyCount || header.x != 0 || header.y != 0 ||
      header.layer != 0)
    return "a layout this game never builds (off-mesh links, not one detail mesh per polygon, or not one tile)";
  // Detour finds tiles by dividing by the tile's extent and walks every tile
  // a query box spans: bounds beyond a level's size, or a tile narrower than
  // a walkable strip, would make that count overflow or run for hours.
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::abs(header.bmin[axis]) <= kMaxTileCoordinate) || !(std::abs(header.bmax[axis]) <= kMaxTileCoordinate) ||
        !(header.bmax[axis] >= header.bmin[axis]))
      return "its bounds are not a box within a level's reach";
  if (!(header.bmax[0] - header.bmin[0] >= kMinTileWidth) || !(header.bmax[2] - header.bmin[2] >= kMinTileWidth) ||
      !std::isfinite(header.bvQuantFactor) || !(header.bvQuantFactor > 0))
    return "its bounds are narrower than a walkable strip, or its tree has no scale";

  // Distances to corners that are not numbers, or too far to square, compare
  // false, and Detour then takes no edge at all as the nearest.
  for (const auto& [at, count] :
       {std::pair{vertsAt, header.vertCount}, std::pair{detailVertsAt, header.detailVertCount}})
    for (std::size_t f = 0; f < 3 * static_cast<std::size_t>(count); ++f) {
      float coordinate;
      std::memcpy(&coordinate, data.data() + at + sizeof(float) * f, sizeof coordinate);
      if (!(std::abs(coordinate) <= kMaxTileCoordinate)) return "a corner beyond a level's reach";
    }

  // What the queries follow from one part into another stays inside the tile.
  const auto item = [&](auto& out, std::size_t at, int index) {
    std::memcpy(&out, data.data() + at + sizeof out * static_cast<std::size_t>(index), sizeof out);
  };
  for (int i = 0; i < header.polyCount; ++i) {
    dtPoly poly;
    item(poly, polysAt, i);
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
      return fmt::format("polygon {} has {} corners", i, poly.vertCount);
    if (poly.getType() != DT_POLYTYPE_GROUND) return fmt::format("polygon {} is not ground", i);
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= header.vertCount) return fmt::format("polygon {} names a corner past the last", i);
      // A neighbour is its index plus one; the queries follow it unchecked.
      const unsigned short neighbour = poly.neis[k];
      if ((neighbour & DT_EXT_LINK) != 0 || neighbour > header.polyCount)
        return fmt::format("polygon {} names a neighbour outside the tile", i);
    }
    dtPolyDetail detail;
    item(detail, detailMeshesAt, i);
    if (std::uint64_t{detail.vertBase} + detail.vertCount > static_cast<std::uint64_t>(header.detailVertCount) ||
        std::uint64_t{detail.triBase} + detail.triCount > static_cast<std::uint64_t>(header.detailTriCount))
      return fmt::format("the detail mesh of polygon {} runs past its part", i);
    // Detour's nearest point on a polygon takes one of its detail triangles.
    if (detail.triCount == 0) return fmt::format("polygon {} has no detail triangle", i);
    bool boundary = false;
    for (unsigned t = 0; t < detail.triCount; ++t) {
      unsigned char corners[4];  // three corners, then two bits of flags per edge
      std::memcpy(corners, data.data() + detailTrisAt + 4 * static_cast<std::size_t>(detail.triBase + t), 4);
      for (int k = 0; k < 3; ++k) {
        if (corners[k] >= poly.vertCount + detail.vertCount)
          return fmt::format("a detail triangle of polygon {} names a corner past the last", i);
        boundary = boundary || (dtGetDetailTriEdgeFlags(corners[3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
      }
    }
    // The nearest point to a spot beside a polygon lies on one of these edges.
    if (!boundary) return fmt::format("the detail mesh of polygon {} has no edge on its rim", i);
  }
  for (int i = 0; i < header.bvNodeCount; ++i) {
    dtBVNode node;
    item(node, bvNodesAt, i);
    // A leaf names its polygon; an inner node how many nodes to skip.
    const bool fits = node.i >= 0 ? node.i < header.polyCount
                                  : std::int64_t{i} - std::int64_t{node.i} <= std::int64_t{header.bvNodeCount};
    if (!fits) return fmt::format("bounding-volume node {} points outside the tile", i);
  }
  return {};
}

DetourNavMeshPtr LoadNavMeshData(std::span<const unsigned char> data, std::string& error) {
  error = CheckNavMeshData(data);
  if (!error.empty()) return nullptr;
  // Detour keeps the tile's bytes and frees them with the mesh.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  if (copy == nullptr) {
    error = "no memory for the mesh data";
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  DetourNavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);
    error = "Detour could not load the mesh data";
    return nullptr;
  }
  return mesh;
}

}  // namespace hb
