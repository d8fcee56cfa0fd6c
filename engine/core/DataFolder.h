#pragma once

#include <filesystem>

namespace hb {

// The persistent data folder: $XDG_DATA_HOME/hushblade, else
// ~/.local/share/hushblade; --data-dir overrides it. Created on first use.
class DataFolder {
 public:
  static const std::filesystem::path& Path();
  // The same path without making sure the folder exists: a cheap look at which
  // folder is in use, for code that asks every frame.
  static const std::filesystem::path& Chosen();
  static void Override(const std::filesystem::path& folder);
  // The default location, ignoring any override.
  static std::filesystem::path DefaultPath();

 private:
  static std::filesystem::path& Slot();
};

}  // namespace hb
