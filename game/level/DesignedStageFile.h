#pragma once

#include "game/level/StageLibrary.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace hb {

class StageModels;

// A stage template file played on its own by its author (the level-design
// scene), from anywhere on disk, and the last version of it that loaded.
// Poll notices an edit by the file's modification time and size and reads it
// again; an edit that does not load leaves the last good stage in place and
// keeps its error until a good edit replaces it.
class DesignedStageFile {
 public:
  // What a Poll found.
  enum class Change {
    None,    // the file's time and size are as at the last look
    Loaded,  // it changed and loaded: Stage() is the new version
    Failed,  // it changed and did not load: Error() says why, Stage() is kept
  };

  // Reads `file` (docs/stage-format.md); `models` builds its prefabs and must
  // outlive this. Throws JsonError naming the file, the field and what was
  // expected, as every stage file reader does.
  DesignedStageFile(std::filesystem::path file, const StageModels& models);

  const std::filesystem::path& Path() const { return path_; }
  // The last version that loaded. Shared, so that a scene built over it keeps
  // it while a newer version replaces it here.
  const std::shared_ptr<const StageAsset>& Stage() const { return stage_; }
  // Why the newest edit did not load (the file, the field, what was
  // expected), or empty when the newest version is the one played.
  const std::string& Error() const { return error_; }

  Change Poll();

 private:
  // What Poll compares: a missing file has no time and size.
  struct Stamp {
    bool exists = false;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::filesystem::path& file);
  std::shared_ptr<const StageAsset> Load() const;

  std::filesystem::path path_;
  const StageModels& models_;
  Stamp stamp_;
  std::shared_ptr<const StageAsset> stage_;
  std::string error_;
};

}  // namespace hb
