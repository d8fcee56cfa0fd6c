/*
 * Reads a recording of a run's inputs from JSON lines and checks it as it goes. Load passes the
 * file's text to Parse, which hands the first non-blank line to ReadHeader and the later ones to
 * ReadLine; the first bad line ends the reading with its error. lastFrame carries the frame from
 * line to line, so ReadLine can refuse frames that go back. StepOf relies on the order this gives
 * to steps.
 */
#include "engine/platform/InputRecording.h"

#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace hb {
namespace {

using nlohmann::json;

// The longest frame the frame loop runs (a longer stall is not caught up).
constexpr float kLongestStep = 0.1f;

// A float such as 540.0 is refused even though it is whole. The range is tested as a double, so a
// value too large for the target type is caught before it is converted.
bool WholeNumber(const json& value, double min, double max) {
  return value.is_number_integer() && value.get<double>() >= min && value.get<double>() <= max;
}

// Reads the first line; `where` names it in the error.
bool ReadHeader(const json& line, const std::string& where, InputRecording& recording, std::string& error) {
  if (!line.is_object() || line.value("recording", std::string()) != "hushblade input") {
    error = where + ": expected the header {\"recording\": \"hushblade input\", \"version\": 1, \"window\": " +
            "[width, height], \"seed\": N}";
    return false;
  }
  if (!line.contains("version") || !WholeNumber(line["version"], InputRecording::kVersion, InputRecording::kVersion)) {
    error = where + ".version: expected " + std::to_string(InputRecording::kVersion);
    return false;
  }
  // A missing window becomes null, which is no array, so one message covers both an absent and a
  // malformed one.
  const json window = line.value("window", json());
  if (!window.is_array() || window.size() != 2 || !WholeNumber(window[0], 100, 16384) ||
      !WholeNumber(window[1], 100, 16384)) {
    error = where + ".window: expected [width, height], whole numbers from 100 to 16384";
    return false;
  }
  if (!line.contains("seed") || !WholeNumber(line["seed"], 0, UINT32_MAX)) {
    error = where + ".seed: expected a whole number from 0 to 4294967295";
    return false;
  }
  recording.windowWidth = window[0].get<int>();
  recording.windowHeight = window[1].get<int>();
  recording.seed = line["seed"].get<uint32_t>();
  return true;
}

// Reads one line after the header into `recording`.
bool ReadLine(const json& line, const std::string& where, long previousFrame, InputRecording& recording,
              std::string& error) {
  if (!line.is_object() || !line.contains("frame") || !WholeNumber(line["frame"], 1, 1e15)) {
    error = where + ".frame: expected a frame number from 1";
    return false;
  }
  const long frame = line["frame"].get<long>();
  // Equal frames pass, since one frame can have several inputs; the first line after the header is
  // compared with 0.
  if (frame < previousFrame) {
    error = where + ".frame: expected frames in order (" + std::to_string(frame) + " comes after " +
            std::to_string(previousFrame) + ")";
    return false;
  }
  // "end" is looked for first, then "step", then the inputs; the first one found decides what the
  // line is, and the members of the later groups are not read.
  if (line.contains("end")) {
    if (line["end"] != true) {
      error = where + ".end: expected true";
      return false;
    }
    recording.lastFrame = frame;
    recording.ended = true;
    return true;
  }
  if (line.contains("step")) {
    const json& step = line["step"];
    // Compared as the float the frame loop stepped: 0.1f is a hair above 0.1.
    if (!step.is_number() || step.get<float>() < 0 || step.get<float>() > kLongestStep) {
      error = where + ".step: expected seconds from 0 to 0.1";
      return false;
    }
    // Frames never go back, so a duplicate can only be the last step stored. This keeps steps
    // strictly increasing, as the binary search in StepOf needs.
    if (!recording.steps.empty() && recording.steps.back().frame == frame) {
      error = where + ".step: expected one step a frame (frame " + std::to_string(frame) + " has two)";
      return false;
    }
    recording.steps.push_back({frame, step.get<float>()});
    recording.lastFrame = frame;
    return true;
  }
  static constexpr const char* kInputs[] = {"pointerDown", "pointerMove", "pointerUp", "keyDown",  "keyUp",
                                            "key",         "tap",         "stick",     "focusLost"};
  // ReadEntry would refuse such a line too, but its message does not name step and end.
  if (std::none_of(std::begin(kInputs), std::end(kInputs), [&](const char* name) { return line.contains(name); })) {
    error = where +
            ": expected one of pointerDown, pointerMove, pointerUp, keyDown, keyUp, key, tap, stick, focusLost, step, "
            "end";
    return false;
  }
  RecordedInput recorded;
  recorded.frame = frame;
  if (!InputScript::ReadEntry(line, where, recorded.input, error)) return false;
  recording.inputs.push_back(std::move(recorded));
  recording.lastFrame = frame;
  return true;
}

}  // namespace

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot open the input recording";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

std::optional<InputRecording> InputRecording::Parse(const std::string& text, const std::string& sourceName,
                                                    std::string& error) {
  InputRecording recording;
  std::istringstream lines(text);
  std::string lineText;
  long lineNumber = 0;
  bool headerRead = false;
  while (std::getline(lines, lineText)) {
    ++lineNumber;
    // Blank lines are skipped but counted, so the number in an error matches the file.
    if (lineText.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = sourceName + ": line " + std::to_string(lineNumber);
    if (recording.ended) {
      error = where + ": expected nothing after the end line";
      return std::nullopt;
    }
    const json line = json::parse(lineText, nullptr, false);
    if (line.is_discarded()) {
      error = where + ": expected one JSON object on the line";
      return std::nullopt;
    }
    const bool read = headerRead ? ReadLine(line, where, recording.lastFrame, recording, error)
                                 : ReadHeader(line, where, recording, error);
    if (!read) return std::nullopt;
    headerRead = true;
  }
  if (!headerRead) {
    error = sourceName + ": expected an input recording (its first line the header), got an empty file";
    return std::nullopt;
  }
  return recording;
}

// Finds the first step at or after the frame by binary search and takes it only if its frame is
// the same. With a single step {61, 0.0172}, frame 61 gives 0.0172; frame 60 finds 61 and frame 62
// finds nothing, so both give the fixed step.
float InputRecording::StepOf(long frame) const {
  const auto it =
      std::lower_bound(steps.begin(), steps.end(), frame, [](const FrameStep& s, long f) { return s.frame < f; });
  return it != steps.end() && it->frame == frame ? it->seconds : Time::kFixedDeltaTime;
}

}  // namespace hb
