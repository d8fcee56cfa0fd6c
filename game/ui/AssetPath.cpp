/*
 * Resolves a relative asset name to a path, preferring an assets folder beside the running
 * executable over the one in the source tree.
 */
#include "game/ui/AssetPath.h"

#include <system_error>

namespace hb {
namespace {

// Empty when the executable's path cannot be read (no /proc).
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace

std::filesystem::path AssetPath(std::string_view relative) {
  static const std::filesystem::path besideExecutable = ExecutableFolder();
  if (!besideExecutable.empty()) {
    std::filesystem::path packaged = besideExecutable / "assets" / relative;
    std::error_code error;
    // With an error_code, a failed check returns false instead of throwing, so the source tree is
    // used.
    if (std::filesystem::exists(packaged, error)) return packaged;
  }
  return std::filesystem::path(HUSHBLADE_SOURCE_DIR) / "assets" / relative;
}

}  // namespace hb
