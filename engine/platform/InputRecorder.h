#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputRecording.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace hb {

// Writes every input the game receives, with its frame, to a file in the
// form InputRecording reads (--record-input). It observes Input, so the
// window, an input script and the autoplay bot are recorded alike; taps on a
// button by path come through RecordTap. Lines go out at the end of each
// frame, so a run that is killed keeps its inputs up to its last frame.
class InputRecorder final : public EngineSystem, public InputObserver {
 public:
  // Opens `file` (replacing it) and writes the header: the window (pixels)
  // and the seed of the run. Check Ok() before running.
  InputRecorder(std::filesystem::path file, int windowWidth, int windowHeight, uint32_t seed);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Whether every line so far is written; a failure is logged once, naming the file.
  bool Ok() const { return !failed_; }

  void RecordTap(const std::string& path);
  // Writes the end line with the run's last frame and closes the file.
  // Returns Ok().
  bool Finish(long lastFrame);

  void OnPointer(bool held, const Vector2& position) override;
  void OnPointerPosition(const Vector2& position) override;
  void OnKey(Key key, bool held) override;
  void OnStick(const Vector2& direction) override;
  void OnFocusLost() override;
  // Records the frame's time step when it is not the fixed one.
  void BeginFrame() override;
  void EndFrame() override;

 private:
  void Record(const ScriptedInput& input);
  void Write(const nlohmann::ordered_json& line);
  void CheckStream();

  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace hb
