/*
 * Settles on a folder at the first request and keeps it in one static slot that the accessors
 * share. An override fills the same slot, and the environment is consulted only while the slot is
 * empty, so later changes to the variables have no effect.
 */
#include "engine/core/DataFolder.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace hb {

std::filesystem::path& DataFolder::Slot() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path DataFolder::DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return std::filesystem::path(xdg) / "hushblade";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / "hushblade";
  return std::filesystem::current_path() / "hushblade-data";
}

void DataFolder::Override(const std::filesystem::path& folder) { Slot() = folder; }

const std::filesystem::path& DataFolder::Chosen() {
  std::filesystem::path& folder = Slot();
  // An empty slot means nothing is chosen yet, so overriding with an empty path brings the default
  // back.
  if (folder.empty()) folder = DefaultPath();
  return folder;
}

const std::filesystem::path& DataFolder::Path() {
  const std::filesystem::path& folder = Chosen();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A failure is only logged; the caller still gets the path.
  if (error) Log::Error("Cannot create the data folder {}: {}", folder.string(), error.message());
  return folder;
}

}  // namespace hb
