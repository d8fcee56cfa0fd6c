#pragma once

// Module-internal: includes Detour. Game code uses NavigationSystem instead.

#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavBuildSettings.h"

#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hb {

struct DetourNavMeshDeleter {
  void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

// Raised whenever the pipeline below changes what it makes of the same input
// and settings, so meshes kept from an older build are not taken for its own.
constexpr std::uint32_t kNavMeshBuilderVersion = 1;

// Runs the Recast pipeline over `input` (one tile covering all of it) and
// returns the tile packed as Detour stores it. On failure returns nothing and
// sets `error`.
std::vector<unsigned char> BuildNavMeshData(const NavBuildInput& input, const NavBuildSettings& settings,
                                            std::string& error);

// Empty when `data` is a whole packed tile of this Detour's format (its header
// and the sizes its counts give add up to the data's size), otherwise what is
// wrong with it.
std::string CheckNavMeshData(std::span<const unsigned char> data);

// The Detour mesh of one packed tile, or null with `error` set.
DetourNavMeshPtr LoadNavMeshData(std::span<const unsigned char> data, std::string& error);

}  // namespace hb
