/*
 * Keeps the last stage that loaded and replaces it when the file's stamp changes and the new
 * version loads.
 */
#include "game/level/DesignedStageFile.h"

#include "game/core/JsonReader.h"
#include "game/level/StageFile.h"

#include <system_error>

namespace hb {

namespace fs = std::filesystem;

// The stamp is taken before the load, so an edit made in between still shows up at the next Poll.
DesignedStageFile::DesignedStageFile(fs::path file, const StageModels& models)
    : path_(std::move(file)), models_(models), stamp_(StampOf(path_)), stage_(Load()) {}

DesignedStageFile::Stamp DesignedStageFile::StampOf(const fs::path& file) {
  std::error_code error;
  Stamp stamp;
  stamp.time = fs::last_write_time(file, error);
  if (error) return {};
  stamp.size = fs::file_size(file, error);
  if (error) return {};
  stamp.exists = true;
  return stamp;
}

std::shared_ptr<const StageAsset> DesignedStageFile::Load() const {
  return std::make_shared<const StageAsset>(LoadStageTemplate(path_), models_);
}

DesignedStageFile::Change DesignedStageFile::Poll() {
  const Stamp now = StampOf(path_);
  if (now == stamp_) return Change::None;
  // Stored before loading, so a broken version is reported once and not at every Poll.
  stamp_ = now;
  try {
    // If Load throws, the assignment never happens and the old stage stays.
    stage_ = Load();
  } catch (const JsonError& error) {
    error_ = error.what();
    return Change::Failed;
  }
  error_.clear();
  return Change::Loaded;
}

}  // namespace hb
