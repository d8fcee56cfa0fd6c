/*
 * Turns each input that Input reports into a ScriptedInput, stamps it with the current frame and
 * writes it as one JSON line. The callbacks all pass through Record and Write; the stream is
 * checked after the header, at each EndFrame and in Finish. After a failure the run goes on and
 * further lines are dropped.
 */
#include "engine/platform/InputRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

namespace hb {

InputRecorder::InputRecorder(std::filesystem::path file, int windowWidth, int windowHeight, uint32_t seed)
    : file_(std::move(file)), out_(file_, std::ios::binary | std::ios::trunc) {
  Write({{"recording", "hushblade input"},
         {"version", InputRecording::kVersion},
         {"window", {windowWidth, windowHeight}},
         {"seed", seed}});
  // Flushed at once so that a file that cannot be opened or written shows in Ok() before the run.
  // The observer is set last, so no input can precede the header.
  out_.flush();
  CheckStream();
  Input::SetObserver(this);
}

InputRecorder::~InputRecorder() { Input::SetObserver(nullptr); }

void InputRecorder::OnPointer(bool held, const Vector2& position) {
  ScriptedInput input;
  input.kind = held ? ScriptedInput::Kind::PointerDown : ScriptedInput::Kind::PointerUp;
  input.position = position;
  Record(input);
}

void InputRecorder::OnPointerPosition(const Vector2& position) {
  ScriptedInput input;
  input.kind = ScriptedInput::Kind::PointerMove;
  input.position = position;
  Record(input);
}

void InputRecorder::OnKey(Key key, bool held) {
  ScriptedInput input;
  input.kind = held ? ScriptedInput::Kind::KeyDown : ScriptedInput::Kind::KeyUp;
  input.key = key;
  Record(input);
}

void InputRecorder::OnStick(const Vector2& direction) {
  ScriptedInput input;
  input.kind = ScriptedInput::Kind::Stick;
  input.position = direction;
  Record(input);
}

void InputRecorder::OnFocusLost() {
  ScriptedInput input;
  input.kind = ScriptedInput::Kind::FocusLost;
  Record(input);
}

void InputRecorder::RecordTap(const std::string& path) {
  ScriptedInput input;
  input.kind = ScriptedInput::Kind::Tap;
  input.path = path;
  Record(input);
}

void InputRecorder::Record(const ScriptedInput& input) {
  nlohmann::ordered_json line = {{"frame", Time::FrameCount()}};
  InputScript::WriteEntry(input, line);
  Write(line);
}

void InputRecorder::BeginFrame() {
  const float step = Time::UnscaledDeltaTime();
  // Compared exactly: a frame without a step line is read back as the fixed step by
  // InputRecording::StepOf.
  if (step != Time::kFixedDeltaTime) Write({{"frame", Time::FrameCount()}, {"step", step}});
}

void InputRecorder::EndFrame() {
  out_.flush();
  CheckStream();
}

bool InputRecorder::Finish(long lastFrame) {
  Write({{"frame", lastFrame}, {"end", true}});
  // Closing writes out what is still buffered and sets the stream's fail bit if that fails, so the
  // check comes after it.
  out_.close();
  CheckStream();
  return Ok();
}

void InputRecorder::Write(const nlohmann::ordered_json& line) {
  if (failed_ || !out_.is_open()) return;
  out_ << line.dump() << '\n';
}

void InputRecorder::CheckStream() {
  // Stream errors stick until cleared, so one check a frame catches a failure in any earlier
  // write.
  if (failed_ || out_.good()) return;
  failed_ = true;
  Log::Error("{}: cannot write the input recording; the inputs from here on are not recorded", file_.string());
}

}  // namespace hb
