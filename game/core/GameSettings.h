#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace hb {

// The game's own settings, beside the player record whose layout is fixed:
// one flat JSON object of named values in "settings.json" in the data folder
// (the cones' colour-blind pair, which first-step hints the player has done,
// and whatever setting comes next). Every change is written at once, and
// atomically, as the save is.
//
//   GameSettings& settings = GameSettings::Current();
//   if (!settings.GetBool(GameSettings::kColorBlindCones, false)) ...
//   settings.SetBool(GameSettings::kColorBlindCones, true);  // saved
//
// A file that cannot be read or is not a JSON object is logged as an error
// naming it, moved aside to "settings.json.bad" (so nothing the player set is
// overwritten) and the game starts from the defaults. A value of the wrong
// kind is logged with its key and the kind expected, and the default is used;
// the value stays in the file.
class GameSettings {
 public:
  // Keys of the game's settings.
  static constexpr std::string_view kColorBlindCones = "colorBlindCones";
  static constexpr std::string_view kHintMoveDone = "hintDone.move";
  static constexpr std::string_view kHintSneakDone = "hintDone.sneak";
  static constexpr std::string_view kHintGirlDone = "hintDone.girl";
  // The window's place and size when the last run ended (screen points).
  static constexpr std::string_view kWindowX = "window.x";
  static constexpr std::string_view kWindowY = "window.y";
  static constexpr std::string_view kWindowWidth = "window.width";
  static constexpr std::string_view kWindowHeight = "window.height";

  // The settings of the current data folder, read from its file on first use
  // (and again when the data folder changes).
  static GameSettings& Current();
  // DataFolder::Path() / "settings.json".
  static std::filesystem::path SettingsPath();

  // Reads `file`; a missing file gives empty settings.
  static GameSettings Load(const std::filesystem::path& file);

  bool GetBool(std::string_view key, bool fallback) const;
  // Sets the value and writes the file; false (after logging why) when the
  // file system refuses, the value still holding for this run.
  bool SetBool(std::string_view key, bool value);

  // The whole number under `key` when it is one from `min` to `max`;
  // nothing when absent, and nothing (logged with the key) when it is not.
  std::optional<int> GetInt(std::string_view key, int min, int max) const;
  // Sets the values and writes the file once; false as SetBool.
  bool SetInts(std::initializer_list<std::pair<std::string_view, int>> values);

  const std::filesystem::path& File() const { return file_; }

 private:
  explicit GameSettings(std::filesystem::path file) : file_(std::move(file)) {}
  bool Save() const;

  std::filesystem::path file_;
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace hb
