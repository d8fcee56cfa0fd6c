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

  // What one build is kept under: everything it depends on, field by field,
  // and the file named by its hash. Made once per build, for Find and Store.
  struct Key {
    std::vector<unsigned char> bytes;
    std::filesystem::path file;
  };

  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return folder_; }

  Key KeyFor(const NavBuildInput& input, const NavBuildSettings& settings) const;
  // The tile built earlier for `key`, or nothing (none kept, or the kept one
  // is damaged: logged and removed).
  std::vector<unsigned char> Find(const Key& key) const;
  // Keeps `tile`, the mesh built for `key`. A failure to write is logged and
  // otherwise ignored: the next run builds.
  void Store(const Key& key, std::span<const unsigned char> tile) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace hb
