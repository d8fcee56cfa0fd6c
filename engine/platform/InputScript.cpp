/*
 * Reads, writes and plays timed inputs. Load and Parse turn a JSON list into ScriptedInputs, with
 * ReadEntry checking the members of each entry; BeginFrame then passes those that are due to Feed,
 * which calls Input or the tap handler. InputRecorder, InputRecording and InputReplay use
 * WriteEntry, ReadEntry and Feed as well, so a member's name or meaning has to change in ReadEntry
 * and WriteEntry together.
 */
#include "engine/platform/InputScript.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace hb {
namespace {

// Beyond any window (the largest is 16384 pixels across), and a float holds it.
constexpr double kMaxPointerPixels = 100000;

struct NamedKey {
  const char* name;
  Key key;
};

// Letters and digits are missing because their names are computed. A new key needs a row here:
// without one KeyName gives an empty string, which ReadEntry refuses when a recording is read
// back.
constexpr NamedKey kKeyNames[] = {
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Space", Key::Space},
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"F3", Key::F3},
    {"F11", Key::F11},
    {"GamepadSouth", Key::GamepadSouth},
    {"GamepadStart", Key::GamepadStart},
};

}  // namespace

// Letters and digits become keys by their distance from 'A' or '0': "C" is two past 'A', so it
// gives Key::A + 2. This needs the enum to keep A to Z and Num0 to Num9 in unbroken runs. Names
// are case-sensitive: "c" and "space" give nothing.
std::optional<Key> InputScript::KeyFromName(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
  for (const NamedKey& k : kKeyNames)
    if (name == k.name) return k.key;
  return std::nullopt;
}

std::optional<std::vector<ScriptedInput>> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot open the input script";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

// The inverse of KeyFromName: Key::Num7 is 7 past Key::Num0 and gives "7". Key::Unknown and
// Key::Count give an empty string.
std::string InputScript::KeyName(Key key) {
  const int index = static_cast<int>(key);
  if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + index - static_cast<int>(Key::A)));
  if (key >= Key::Num0 && key <= Key::Num9)
    return std::string(1, static_cast<char>('0' + index - static_cast<int>(Key::Num0)));
  for (const NamedKey& k : kKeyNames)
    if (key == k.key) return k.name;
  return {};
}

std::optional<std::vector<ScriptedInput>> InputScript::Parse(const std::string& json, const std::string& sourceName,
                                                             std::string& error) {
  JsonTextError parseError;
  const std::optional<nlohmann::json> parsed = ParseJsonText(json, parseError);
  if (!parsed) {
    error = sourceName + ": expected a JSON list of timed inputs: " + parseError.Text();
    return std::nullopt;
  }
  const nlohmann::json& root = *parsed;
  if (!root.is_array()) {
    error = sourceName + ": expected a JSON list of timed inputs";
    return std::nullopt;
  }
  std::vector<ScriptedInput> inputs;
  double previous = 0;
  for (size_t i = 0; i < root.size(); ++i) {
    const nlohmann::json& entry = root[i];
    const std::string where = sourceName + ": [" + std::to_string(i) + "]";
    if (!entry.is_object() || !entry.contains("at") || !entry["at"].is_number() || entry["at"].get<double>() < 0) {
      error = where + ".at: expected a time in seconds, zero or more";
      return std::nullopt;
    }
    ScriptedInput input;
    input.at = entry["at"].get<double>();
    // Equal times pass and keep their order in the list. BeginFrame stops at the first input not
    // yet due, so one out of order would hold back those behind it.
    if (input.at < previous) {
      error = where + ".at: expected times in order (" + std::to_string(input.at) + " comes after " +
              std::to_string(previous) + ")";
      return std::nullopt;
    }
    previous = input.at;
    if (!ReadEntry(entry, where, input, error)) return std::nullopt;
    inputs.push_back(std::move(input));
  }
  return inputs;
}

// Fills the kind and its data but not the time, which is the caller's to set. The groups are tried
// in turn: pointer, keys, tap, stick, focusLost; once one is found, the later groups are skipped.
bool InputScript::ReadEntry(const nlohmann::json& entry, const std::string& where, ScriptedInput& input,
                            std::string& error) {
  static const std::pair<const char*, ScriptedInput::Kind> kPointers[] = {
      {"pointerDown", ScriptedInput::Kind::PointerDown},
      {"pointerMove", ScriptedInput::Kind::PointerMove},
      {"pointerUp", ScriptedInput::Kind::PointerUp}};
  static const std::pair<const char*, ScriptedInput::Kind> kKeys[] = {{"keyDown", ScriptedInput::Kind::KeyDown},
                                                                      {"keyUp", ScriptedInput::Kind::KeyUp},
                                                                      {"key", ScriptedInput::Kind::KeyPress}};
  bool found = false;
  for (const auto& [name, kind] : kPointers) {
    if (!entry.contains(name)) continue;
    const nlohmann::json& p = entry[name];
    const auto inWindow = [](const nlohmann::json& c) {
      // Bounded as a double before the narrowing to float below; a number such as 1e300 does not
      // fit a float.
      return c.is_number() && std::abs(c.get<double>()) <= kMaxPointerPixels;
    };
    if (!p.is_array() || p.size() != 2 || !inWindow(p[0]) || !inWindow(p[1])) {
      error = where + "." + name +
              fmt::format(": expected [x, y] in window pixels, each from -{0} to {0}", kMaxPointerPixels);
      return false;
    }
    input.kind = kind;
    input.position = {p[0].get<float>(), p[1].get<float>()};
    found = true;
  }
  for (const auto& [name, kind] : kKeys) {
    if (found || !entry.contains(name)) continue;
    const nlohmann::json& k = entry[name];
    // A value that is not a string is treated like an unknown name, so both get the same message.
    const std::optional<Key> key = k.is_string() ? KeyFromName(k.get<std::string>()) : std::nullopt;
    if (!key) {
      error = where + "." + name +
              ": expected a key name (A-Z, 0-9, Up, Down, Left, Right, Space, Enter, Escape, Backspace, Tab, F3, F11, "
              "GamepadSouth, GamepadStart)";
      return false;
    }
    input.kind = kind;
    input.key = *key;
    found = true;
  }
  if (!found && entry.contains("tap")) {
    if (!entry["tap"].is_string() || entry["tap"].get<std::string>().empty()) {
      error = where + ".tap: expected the entity path of a button";
      return false;
    }
    input.kind = ScriptedInput::Kind::Tap;
    input.path = entry["tap"].get<std::string>();
    found = true;
  }
  if (!found && entry.contains("stick")) {
    const nlohmann::json& p = entry["stick"];
    const auto deflection = [](const nlohmann::json& c) { return c.is_number() && std::abs(c.get<double>()) <= 1; };
    if (!p.is_array() || p.size() != 2 || !deflection(p[0]) || !deflection(p[1])) {
      error = where + ".stick: expected [x, y], each from -1 to 1";
      return false;
    }
    input.kind = ScriptedInput::Kind::Stick;
    input.position = {p[0].get<float>(), p[1].get<float>()};
    found = true;
  }
  if (!found && entry.contains("focusLost")) {
    // Only the literal true passes: 1 and "true" are of other JSON types and compare unequal.
    if (entry["focusLost"] != true) {
      error = where + ".focusLost: expected true";
      return false;
    }
    input.kind = ScriptedInput::Kind::FocusLost;
    found = true;
  }
  if (!found) {
    error = where + ": expected one of pointerDown, pointerMove, pointerUp, keyDown, keyUp, key, tap, stick, focusLost";
    return false;
  }
  return true;
}

// Adds the one member that ReadEntry needs to rebuild the input, beside what the entry already
// holds, such as the frame InputRecorder puts there. The time is not written.
void InputScript::WriteEntry(const ScriptedInput& input, nlohmann::ordered_json& entry) {
  const auto position = [&] { return nlohmann::ordered_json::array({input.position.x, input.position.y}); };
  switch (input.kind) {
    case ScriptedInput::Kind::PointerDown: entry["pointerDown"] = position(); break;
    case ScriptedInput::Kind::PointerMove: entry["pointerMove"] = position(); break;
    case ScriptedInput::Kind::PointerUp: entry["pointerUp"] = position(); break;
    case ScriptedInput::Kind::KeyDown: entry["keyDown"] = KeyName(input.key); break;
    case ScriptedInput::Kind::KeyUp: entry["keyUp"] = KeyName(input.key); break;
    case ScriptedInput::Kind::KeyPress: entry["key"] = KeyName(input.key); break;
    case ScriptedInput::Kind::Tap: entry["tap"] = input.path; break;
    case ScriptedInput::Kind::Stick: entry["stick"] = position(); break;
    case ScriptedInput::Kind::FocusLost: entry["focusLost"] = true; break;
  }
}

void InputScript::Feed(const ScriptedInput& input, const TapHandler& tapHandler, std::vector<Key>& releaseKeys) {
  switch (input.kind) {
    case ScriptedInput::Kind::PointerDown: Input::FeedPointer(true, input.position); break;
    case ScriptedInput::Kind::PointerMove: Input::FeedPointerPosition(input.position); break;
    case ScriptedInput::Kind::PointerUp: Input::FeedPointer(false, input.position); break;
    case ScriptedInput::Kind::KeyDown: Input::FeedKey(input.key, true); break;
    case ScriptedInput::Kind::KeyUp: Input::FeedKey(input.key, false); break;
    case ScriptedInput::Kind::KeyPress:
      Input::FeedKey(input.key, true);
      // The release waits for the caller's next BeginFrame, so the key reads as held during this
      // frame. Released here, it would show a down edge while GetKey was already false.
      releaseKeys.push_back(input.key);
      break;
    case ScriptedInput::Kind::Tap:
      // A missing handler, or one that returns false, is logged and the run goes on.
      if (!tapHandler || !tapHandler(input.path)) Log::Error("Tap: no button at '{}'", input.path);
      break;
    case ScriptedInput::Kind::Stick: Input::FeedStick(input.position); break;
    case ScriptedInput::Kind::FocusLost: Input::FeedFocusLost(); break;
  }
}

void InputScript::BeginFrame() {
  // A negative startTime_ means the script has not started. Going back by one step makes now equal
  // that step in the first frame: at 1/60 s, inputs timed from 0 to about 0.0167 are fed at once.
  if (startTime_ < 0) startTime_ = Time::RealTime() - Time::UnscaledDeltaTime();
  // Releases come before new inputs: if the same key is pressed again this frame, FeedKey must see
  // it as up to raise a new down edge.
  for (Key key : releaseKeys_) Input::FeedKey(key, false);
  releaseKeys_.clear();
  // The 1e-9 below absorbs rounding, so an input timed exactly on a frame is not put off to the
  // next one when now falls a hair short.
  const double now = Time::RealTime() - startTime_;
  while (next_ < inputs_.size() && inputs_[next_].at <= now + 1e-9) Feed(inputs_[next_++], tapHandler_, releaseKeys_);
}

}  // namespace hb
