#pragma once

#include "engine/navigation/NavBuildInput.h"
#include "engine/navigation/NavBuildSettings.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

namespace hb {

// Navigation meshes kept on disk between runs. A level's mesh takes tens of
// milliseconds to build and comes out the same every time from the same
// geometry, so a later launch reads back the packed tile instead of building
// it again. One file per build: "<hash>.navmesh", holding the exact input and
// settings it was built from (a hit needs them equal byte for byte, not only
// their hash), then the tile and its checksum. A file that does not read back
// whole is logged, removed and built again. At most kMaxFiles are kept; the
// oldest go first.
class NavMeshCache {
 public:
  static constexpr std::size_t kMaxFiles = 48;

  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return folder_; }

  // The tile built earlier from exactly this input and these settings, or
  // nothing (none kept, or the kept one is damaged: logged and removed).
  std::vector<unsigned char> Find(const NavBuildInput& input, const NavBuildSettings& settings) const;
  // Keeps `tile`, the mesh built from this input and these settings. A
  // failure to write is logged and otherwise ignored: the next run builds.
  void Store(const NavBuildInput& input, const NavBuildSettings& settings, std::span<const unsigned char> tile) const;

  // The file the mesh of this input and these settings is kept in.
  std::filesystem::path FileFor(const NavBuildInput& input, const NavBuildSettings& settings) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace hb
