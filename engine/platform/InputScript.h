#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// One timed input of a script. Times are seconds of the frame clock since the
// script began: in a headless run, 1/60 s a frame, the game's own seconds.
struct ScriptedInput {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, KeyPress, Tap, Stick, FocusLost };
  double at = 0;
  Kind kind = Kind::PointerMove;
  Vector2 position{0, 0};  // pointer kinds: window pixels; Stick: the stick's direction
  Key key = Key::Unknown;  // key kinds
  std::string path;        // Tap: entity path of the button
};

// Feeds Input from a list of timed inputs, in order, at the start of each frame.
// A key press holds the key for one frame. Taps go to the tap handler (the
// interface), which presses the button found by path.
//
// Script file: a JSON list of objects, each with "at" (seconds) and one of
//   "pointerDown": [x, y], "pointerMove": [x, y], "pointerUp": [x, y],
//   "keyDown": "Up", "keyUp": "Up", "key": "C", "tap": "Canvas/Pause/Button",
//   "stick": [x, y] (a game controller's left stick, each -1 to 1),
//   "focusLost": true (the window loses the focus).
class InputScript : public EngineSystem {
 public:
  using TapHandler = std::function<bool(const std::string& path)>;

  explicit InputScript(std::vector<ScriptedInput> inputs) : inputs_(std::move(inputs)) {}

  // Reads a script file. On failure returns nothing and sets `error` to a
  // message naming the file, the entry and what was expected.
  static std::optional<std::vector<ScriptedInput>> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<std::vector<ScriptedInput>> Parse(const std::string& json, const std::string& sourceName,
                                                         std::string& error);
  static std::optional<Key> KeyFromName(const std::string& name);
  // The name KeyFromName reads; empty for a key with none.
  static std::string KeyName(Key key);

  // One entry's input (every member but its time). Input recordings share the
  // form, with "frame" for "at". `where` names the entry in the error.
  static bool ReadEntry(const nlohmann::json& entry, const std::string& where, ScriptedInput& input,
                        std::string& error);
  // Adds the input's members to `entry`, as ReadEntry reads them.
  static void WriteEntry(const ScriptedInput& input, nlohmann::ordered_json& entry);
  // Feeds one input to Input; a key press goes down now and into
  // `releaseKeys`, to be let go at the next frame.
  static void Feed(const ScriptedInput& input, const TapHandler& tapHandler, std::vector<Key>& releaseKeys);

  void SetTapHandler(TapHandler handler) { tapHandler_ = std::move(handler); }
  bool Finished() const { return next_ >= inputs_.size() && releaseKeys_.empty(); }

  void BeginFrame() override;

 private:
  std::vector<ScriptedInput> inputs_;
  size_t next_ = 0;
  double startTime_ = -1;
  std::vector<Key> releaseKeys_;
  TapHandler tapHandler_;
};

}  // namespace hb
