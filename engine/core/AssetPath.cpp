#include "engine/core/AssetPath.h"

#include <system_error>

namespace hb {
namespace {

// Empty when the executable's path cannot be read (no /proc).
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

// Where the assets of this executable are, looked for once: "assets" beside
// it (a packaged folder), "../share/hushblade/assets" from it (cmake
// --install), else the source tree it was built from (./run.sh, the tests).
std::filesystem::path FindAssetFolder() {
  const std::filesystem::path executable = ExecutableFolder();
  std::error_code error;
  if (!executable.empty()) {
    for (const std::filesystem::path& candidate :
         {executable / "assets", executable.parent_path() / "share" / "hushblade" / "assets"})
      if (std::filesystem::is_directory(candidate, error)) return candidate;
  }
  return std::filesystem::path(HUSHBLADE_SOURCE_DIR) / "assets";
}

}  // namespace

std::filesystem::path AssetFolder() {
  static const std::filesystem::path folder = FindAssetFolder();
  return folder;
}

std::filesystem::path AssetPath(std::string_view relative) { return AssetFolder() / relative; }

}  // namespace hb
