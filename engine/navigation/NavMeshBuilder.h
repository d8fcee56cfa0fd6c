#pragma once

// Module-internal: includes Detour. Game code uses NavigationSystem instead.

#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavBuildSettings.h"

#include <DetourNavMesh.h>

#include <memory>
#include <string>

namespace hb {

struct DetourNavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

// Runs the Recast pipeline over `input` (one tile covering all of it) and
// returns the Detour mesh. On failure returns null and sets `error`.
DetourNavMeshPtr BuildDetourNavMesh(const NavBuildInput& input, const NavBuildSettings& settings, std::string& error);

}  // namespace hb
