#include "engine/core/AssetPath.h"

#include <array>
#include <system_error>

namespace hb {
namespace {

// Empty when the executable's path cannot be read (no /proc).
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

// The folders that may hold this executable's assets, in the order they win:
// "assets" beside it (a packaged game), "../share/hushblade/assets" from it
// (cmake --install); empty entries when the executable's folder is unknown.
const std::array<std::filesystem::path, 2>& ExecutableAssetFolders() {
  static const std::array<std::filesystem::path, 2> folders = [] {
    const std::filesystem::path executable = ExecutableFolder();
    if (executable.empty()) return std::array<std::filesystem::path, 2>{};
    return std::array<std::filesystem::path, 2>{executable / "assets",
                                                executable.parent_path() / "share" / "hushblade" / "assets"};
  }();
  return folders;
}

std::filesystem::path CheckoutAssets() { return std::filesystem::path(HUSHBLADE_SOURCE_DIR) / "assets"; }

}  // namespace

std::filesystem::path AssetFolder() {
  std::error_code error;
  for (const std::filesystem::path& folder : ExecutableAssetFolders())
    if (!folder.empty() && std::filesystem::is_directory(folder, error)) return folder;
  return CheckoutAssets();
}

std::filesystem::path AssetPath(std::string_view relative) {
  std::error_code error;
  for (const std::filesystem::path& folder : ExecutableAssetFolders()) {
    if (folder.empty()) continue;
    std::filesystem::path file = folder / relative;
    if (std::filesystem::exists(file, error)) return file;
  }
  return CheckoutAssets() / relative;
}

}  // namespace hb
