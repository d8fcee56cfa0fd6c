#pragma once

#include "engine/platform/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hb {

// One input as the game received it, at its frame (the run's first frame is 1).
struct RecordedInput {
  long frame = 0;
  ScriptedInput input;  // its time `at` is unused
};

// A frame whose time step was not the fixed 1/60 s (a windowed run's frames
// follow the wall clock).
struct FrameStep {
  long frame = 0;
  float seconds = 0;
};

// A run's inputs, as --record-input writes them and --replay reads them: JSON
// lines, the first naming the window and the seed the run had, then one line
// per input in the order the game received it, each with its frame, and last
// the run's last frame:
//
//   {"recording": "hushblade input", "version": 1, "window": [540, 960], "seed": 12345}
//   {"frame": 40, "pointerDown": [270, 700]}
//   {"frame": 41, "pointerMove": [300, 650]}
//   {"frame": 52, "keyDown": "Space"}
//   {"frame": 60, "tap": "Canvas/Pause/Button"}
//   {"frame": 61, "step": 0.0172}
//   {"frame": 70, "stick": [0.25, -1]}
//   {"frame": 90, "focusLost": true}
//   {"frame": 3393, "end": true}
//
// Inputs take the members of an input script's entries (InputScript), with
// "frame" for "at". A recording whose run was killed has no end line; it
// ends at its last input.
struct InputRecording {
  static constexpr int kVersion = 1;

  int windowWidth = 0;  // window pixels the run had (--window)
  int windowHeight = 0;
  uint32_t seed = 0;                  // --seed of the run
  std::vector<RecordedInput> inputs;  // in the order received, frames never decreasing
  std::vector<FrameStep> steps;       // frames in increasing order
  long lastFrame = 0;                 // the end line's frame, or the last input's
  bool ended = false;                 // the recording has its end line

  // Reads a recording. On failure returns nothing and sets `error` to a
  // message naming the file, the line, the field and what was expected.
  static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<InputRecording> Parse(const std::string& text, const std::string& sourceName,
                                             std::string& error);

  // Seconds that `frame` covered: its recorded step, or the fixed 1/60 s.
  float StepOf(long frame) const;
};

}  // namespace hb
