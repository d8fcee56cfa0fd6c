// Feeds arbitrary bytes to the check a kept navigation mesh passes before
// Detour reads it (the file comes from the data folder, which a player can
// edit). A tile the check lets through must load and answer the queries the
// game asks without a sanitizer report.
#include "engine/navigation/NavMeshBuilder.h"

#include "fuzz/FuzzInput.h"

#include <DetourNavMeshQuery.h>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hb::fuzz::Text(data, size);
  const std::span<const unsigned char> tile(data, size);
  if (!hb::CheckNavMeshData(tile).empty()) return 0;
  std::string error;
  hb::DetourNavMeshPtr mesh = hb::LoadNavMeshData(tile, error);
  if (!mesh) return 0;

  const dtMeshHeader& header = *static_cast<const dtNavMesh&>(*mesh).getTile(0)->header;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
  if (!query || dtStatusFailed(query->init(mesh.get(), 256))) std::abort();
  const dtQueryFilter filter;
  const float extents[3] = {2, 4, 2};
  // From one corner of the tile's box to the other, as a path across a stage.
  const float* from = header.bmin;
  const float* to = header.bmax;
  dtPolyRef start = 0, end = 0;
  float onStart[3], onEnd[3];
  query->findNearestPoly(from, extents, &filter, &start, onStart);
  query->findNearestPoly(to, extents, &filter, &end, onEnd);
  if (start == 0 || end == 0) return 0;
  dtPolyRef corridor[64];
  int count = 0;
  query->findPath(start, end, onStart, onEnd, &filter, corridor, &count, 64);
  float corners[3 * 16];
  unsigned char flags[16];
  dtPolyRef cornerPolys[16];
  int cornerCount = 0;
  query->findStraightPath(onStart, onEnd, corridor, count, corners, flags, cornerPolys, &cornerCount, 16);
  float height = 0;
  query->getPolyHeight(start, onStart, &height);
  return 0;
}
