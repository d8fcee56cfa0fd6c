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

const std::filesystem::path& BesideExecutable() {
  static const std::filesystem::path folder = ExecutableFolder();
  return folder;
}

std::filesystem::path CheckoutAssets() { return std::filesystem::path(HUSHBLADE_SOURCE_DIR) / "assets"; }

}  // namespace

std::filesystem::path AssetFolder() {
  const std::filesystem::path& besideExecutable = BesideExecutable();
  std::error_code error;
  if (!besideExecutable.empty() && std::filesystem::is_directory(besideExecutable / "assets", error))
    return besideExecutable / "assets";
  return CheckoutAssets();
}

std::filesystem::path AssetPath(std::string_view relative) {
  const std::filesystem::path& besideExecutable = BesideExecutable();
  if (!besideExecutable.empty()) {
    std::filesystem::path packaged = besideExecutable / "assets" / relative;
    std::error_code error;
    if (std::filesystem::exists(packaged, error)) return packaged;
  }
  return CheckoutAssets() / relative;
}

}  // namespace hb
