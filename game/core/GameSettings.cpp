/*
 * Loads the settings file into an ordered JSON object, answers typed queries from memory and
 * rewrites the whole file on each change. Current keeps one instance for the chosen data folder
 * and fills it through Load. The getters judge a value's kind when it is asked for, not at load,
 * so one bad entry doesn't spoil the others. The setters change memory first and then call Save,
 * which turns file-system errors into a logged false.
 */
#include "game/core/GameSettings.h"

#include "engine/core/DataFiles.h"
#include "engine/core/DataFolder.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "game/core/JsonWriter.h"

#include <optional>
#include <system_error>

namespace hb {

namespace {
constexpr const char* kFileName = "settings.json";
}  // namespace

std::filesystem::path GameSettings::SettingsPath() { return DataFolder::Path() / kFileName; }

GameSettings& GameSettings::Current() {
  static std::optional<GameSettings> current;
  // Asked every frame (the first-step hints): the folder is compared, not
  // created, so a frame costs no look at the disk.
  static std::filesystem::path folder;
  // A reference handed out earlier stays valid across a folder change: the new settings are
  // assigned into the same static object, so that reference then shows the new folder's values.
  if (!current || folder != DataFolder::Chosen()) {
    folder = DataFolder::Chosen();
    current = Load(SettingsPath());
  }
  return *current;
}

GameSettings GameSettings::Load(const std::filesystem::path& file) {
  GameSettings settings(file);
  std::error_code error;
  // symlink_status doesn't follow links, so a link whose target is gone isn't taken for a missing
  // file. Other status errors also pass on to the read below, which reports them.
  if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) return settings;
  std::string reason;
  try {
    const std::vector<uint8_t> bytes = ReadWholeFile(file);
    JsonTextError parseError;
    const std::optional<nlohmann::json> values =
        ParseJsonText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, parseError);
    if (values && values->is_object()) {
      // Entries are copied without a check on key or kind, so settings this code doesn't know
      // survive the next Save.
      for (const auto& [key, value] : values->items()) settings.values_[key] = value;
      return settings;
    }
    reason = values ? "expected a JSON object of named settings" : parseError.Text();
  } catch (const std::system_error& e) {
    reason = e.what();
  }
  SetAsideDamagedFile(file, "Settings file", reason, "using the default settings");
  return settings;
}

bool GameSettings::GetBool(std::string_view key, bool fallback) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  // Only a JSON boolean counts; 1 or "true" is logged and gives the fallback, at every call, since
  // the entry stays as it is.
  if (found->is_boolean()) return found->get<bool>();
  Log::Error("Settings file {}: \"{}\" should be true or false, not {}; using {}", file_.string(), key, found->dump(),
             fallback);
  return fallback;
}

bool GameSettings::SetBool(std::string_view key, bool value) {
  values_[std::string(key)] = value;
  return Save();
}

std::optional<int> GameSettings::GetInt(std::string_view key, int min, int max) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  // Both ends are included, and the test runs in 64 bits before narrowing to int. With min 1 and
  // max 10, 10 is returned, while 11, 2.0 and "5" are logged and give nothing.
  if (found->is_number_integer() && found->get<int64_t>() >= min && found->get<int64_t>() <= max)
    return static_cast<int>(found->get<int64_t>());
  Log::Error("Settings file {}: \"{}\" should be a whole number from {} to {}, not {}; it is not used", file_.string(),
             key, min, max, found->dump());
  return std::nullopt;
}

bool GameSettings::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
  // All values are set before the single Save, so related ones, such as a window's four numbers,
  // reach the file together.
  for (const auto& [key, value] : values) values_[std::string(key)] = value;
  return Save();
}

bool GameSettings::Save() const {
  const std::string text = WriteJsonText(values_);
  try {
    WriteFileAtomically(file_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return true;
  } catch (const std::system_error& e) {
    Log::Error("Could not save the settings to {}: {}", file_.string(), e.what());
    return false;
  }
}

}  // namespace hb
