/*
 * Records the input of one engine run to a file, loads it and feeds it to a second engine, then
 * compares what the game saw in each. A probe component writes the input state of every frame as a
 * line of text, and taps, which go through a handler, are noted in a separate list with their
 * frame. Other tests cover frames of uneven length, a file that cannot be opened, and the parser's
 * messages for malformed text. A recording is one header line followed by one JSON object a line,
 * in frame order.
 */
#include "engine/core/Time.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/InputReplay.h"
#include "engine/platform/InputScript.h"
#include "support/TestEngine.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace hb {
namespace {

// Writes, frame by frame, the input state the game sees in its Update.
struct InputProbe : Component {
  // Not owned, and used without a check in Update, so it must be set before the first frame runs.
  std::vector<std::string>* trace = nullptr;
  // Both the held state and the down and up edges are written, with the frame number, so a replay
  // that is one frame late or loses an edge gives a different line.
  void Update() override {
    const Vector2 p = Input::PointerPosition();
    trace->push_back(fmt::format("{} down {} held {} up {} at ({}, {}) C {}{} Space {} stick ({}, {}) A {} focus {}",
                                 Time::FrameCount(), Input::GetPointerDown(), Input::GetPointer(),
                                 Input::GetPointerUp(), p.x, p.y, Input::GetKeyDown(Key::C), Input::GetKey(Key::C),
                                 Input::GetKey(Key::Space), Input::Stick().x, Input::Stick().y,
                                 Input::GetKey(Key::GamepadSouth), Input::FocusLost()));
  }
};

class InputRecordingTest : public ::testing::Test {
 protected:
  InputRecordingTest() { Log::SetConsoleEnabled(false); }
  ~InputRecordingTest() override {
    Log::SetConsoleEnabled(true);
    // Tests that never create the file pass here too: removing a path that does not exist is not
    // an error.
    std::filesystem::remove(file);
  }

  // Runs `frames` frames of an engine fed by `source` (added first, as the
  // program adds its input backend) and returns what the game saw. Taps are
  // told to `recorder`, as the program's tap handler does.
  template <typename Source>
  std::vector<std::string> Play(Engine& engine, Source& source, long frames, InputRecorder* recorder = nullptr) {
    // The probe keeps the address of this local, so the engine must not run further frames once
    // Play has returned.
    std::vector<std::string> trace;
    source.SetTapHandler([this, recorder](const std::string& path) {
      // The replay run passes no recorder, so its taps are only noted for the comparison.
      if (recorder != nullptr) recorder->RecordTap(path);
      taps.push_back(fmt::format("{} {}", Time::FrameCount(), path));
      return true;
    });
    engine.Scenes().ActiveScene().CreateEntity("probe").AddComponent<InputProbe>().trace = &trace;
    engine.RunFixedFrames(frames);
    return trace;
  }

  // Named after this process: the suite's tests run side by side.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("hushblade-recording-" + std::to_string(::getpid()) + ".jsonl");
  std::vector<std::string> taps;
};

// A script's pointer, keys, taps, game controller and focus, recorded, then fed back in a fresh
// engine: the game sees the same input at every frame, edges included (a
// key press lasts one frame; a down and an up may share one).
TEST_F(InputRecordingTest, AReplayFeedsTheGameWhatTheRecordedRunGot) {
  std::string error;
  // At 60 frames a second 0.4 s is frame 24, where the tap is expected below, and the last entry,
  // at 0.6 s, falls around frame 36, inside the 40 frames played. The three entries at 0.45 s make
  // a pointer go down and up in the same frame.
  const auto script = InputScript::Parse(R"([
    {"at": 0.1, "pointerDown": [100, 200]},
    {"at": 0.2, "pointerMove": [130, 160]},
    {"at": 0.3, "pointerUp": [130, 160]},
    {"at": 0.3, "key": "C"},
    {"at": 0.35, "keyDown": "Space"},
    {"at": 0.4, "tap": "Canvas/Pause"},
    {"at": 0.45, "keyUp": "Space"},
    {"at": 0.45, "pointerDown": [5, 6]},
    {"at": 0.45, "pointerUp": [7, 8]},
    {"at": 0.5, "stick": [0.25, -1]},
    {"at": 0.5, "keyDown": "GamepadSouth"},
    {"at": 0.55, "focusLost": true},
    {"at": 0.6, "stick": [0, 0]}
  ])",
                                         "script.json", error);
  ASSERT_TRUE(script) << error;

  std::vector<std::string> recorded;
  {
    // This engine lives in its own block, so it is gone before the replay's engine is created and
    // no state of the first run is carried over through it.
    Engine engine;
    auto& source = engine.AddSystem(std::make_unique<InputScript>(*script));
    // The window size and the seed are stored in the header; they are read back from the loaded
    // recording below.
    auto& recorder = engine.AddSystem(std::make_unique<InputRecorder>(file, 540, 960, 7));
    recorded = Play(engine, source, 40, &recorder);
    // Finish gets the number of the last frame run, which comes back as `lastFrame` 40 with
    // `ended` set. It has to precede the load, which expects a complete recording.
    ASSERT_TRUE(recorder.Finish(Time::FrameCount()));
  }
  // Takes the first run's taps and leaves the list empty, so the replay's taps can be compared
  // with them alone.
  const std::vector<std::string> recordedTaps = std::exchange(taps, {});

  const std::optional<InputRecording> recording = InputRecording::Load(file, error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(recording->windowWidth, 540);
  EXPECT_EQ(recording->windowHeight, 960);
  EXPECT_EQ(recording->seed, 7u);
  EXPECT_EQ(recording->lastFrame, 40);
  EXPECT_TRUE(recording->ended);
  EXPECT_TRUE(recording->steps.empty()) << "fixed steps are not written";

  Engine engine;
  auto& replay = engine.AddSystem(std::make_unique<InputReplay>(*recording));
  const std::vector<std::string> replayed = Play(engine, replay, 40);
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(taps, recordedTaps);
  // Compared with a literal as well, since two runs that both lost the tap would still be equal.
  EXPECT_EQ(taps, (std::vector<std::string>{"24 Canvas/Pause"}));
}

// A windowed frame that covers another time than 1/60 s keeps its step, so a
// replay steps the game the same way; the longest frame the loop runs, 0.1f,
// reads back too.
TEST_F(InputRecordingTest, FramesOfAnotherStepAreRecorded) {
  {
    Engine engine;
    auto& recorder = engine.AddSystem(std::make_unique<InputRecorder>(file, 540, 960, 1));
    // Frames count from 1: frames 1 and 3 take the fixed step and leave no entry, frames 2 and 4
    // do not, hence two steps. Asking for frame 3 then gives the fixed step as the default.
    engine.RunFrame(Time::kFixedDeltaTime);
    engine.RunFrame(0.025f);
    engine.RunFrame(Time::kFixedDeltaTime);
    engine.RunFrame(0.1f);
    ASSERT_TRUE(recorder.Finish(Time::FrameCount()));
  }
  std::string error;
  const std::optional<InputRecording> recording = InputRecording::Load(file, error);
  ASSERT_TRUE(recording) << error;
  ASSERT_EQ(recording->steps.size(), 2u);
  // Exact comparison is meant: a step must come back from its text as the very same float, or the
  // replay would drift from the recorded run.
  EXPECT_EQ(recording->StepOf(2), 0.025f);
  EXPECT_EQ(recording->StepOf(3), Time::kFixedDeltaTime);
  EXPECT_EQ(recording->StepOf(4), 0.1f);
}

TEST_F(InputRecordingTest, AFileThatCannotBeWrittenIsNamed) {
  // The capture must exist before the recorder, which opens its file and logs the failure while it
  // is constructed.
  LogCapture log;
  Engine engine;
  const InputRecorder recorder("/no/such/folder/rec.jsonl", 540, 960, 1);
  EXPECT_FALSE(recorder.Ok());
  EXPECT_TRUE(log.Contains("/no/such/folder/rec.jsonl: cannot write the input recording"));
}

TEST(InputRecordingParseTest, BadRecordingsNameTheLineTheFieldAndWhatWasExpected) {
  const std::string header = R"({"recording": "hushblade input", "version": 1, "window": [540, 960], "seed": 3})";
  const std::pair<std::string, const char*> cases[] = {
      {"", "r.jsonl: expected an input recording"},
      {R"({"frame": 1, "pointerDown": [1, 2]})", "r.jsonl: line 1: expected the header"},
      {R"({"recording": "hushblade input", "version": 2, "window": [540, 960], "seed": 3})",
       "r.jsonl: line 1.version: expected 1"},
      {R"({"recording": "hushblade input", "version": 1, "window": [5, 5], "seed": 3})",
       "r.jsonl: line 1.window: expected [width, height]"},
      {R"({"recording": "hushblade input", "version": 1, "window": [540, 960], "seed": -1})",
       "r.jsonl: line 1.seed: expected a whole number from 0 to 4294967295"},
      {header + "\n{\"frame\": 1, ", "r.jsonl: line 2: expected one JSON object"},
      {header + "\n{\"pointerDown\": [1, 2]}", "r.jsonl: line 2.frame: expected a frame number from 1"},
      {header + "\n{\"frame\": 0, \"key\": \"C\"}", "r.jsonl: line 2.frame: expected a frame number from 1"},
      {header + "\n{\"frame\": 5, \"key\": \"C\"}\n\n{\"frame\": 4, \"key\": \"C\"}",
       "r.jsonl: line 4.frame: expected frames in order (4 comes after 5)"},
      {header + "\n{\"frame\": 1, \"pointerDown\": [1]}", "r.jsonl: line 2.pointerDown: expected [x, y]"},
      {header + "\n{\"frame\": 1, \"keyDown\": \"Shift\"}", "r.jsonl: line 2.keyDown: expected a key name"},
      {header + "\n{\"frame\": 1, \"jump\": 1}", "r.jsonl: line 2: expected one of pointerDown"},
      {header + "\n{\"frame\": 1, \"stick\": [2, 0]}", "r.jsonl: line 2.stick: expected [x, y], each from -1 to 1"},
      {header + "\n{\"frame\": 1, \"focusLost\": 1}", "r.jsonl: line 2.focusLost: expected true"},
      {header + "\n{\"frame\": 1, \"step\": 0.5}", "r.jsonl: line 2.step: expected seconds from 0 to 0.1"},
      {header + "\n{\"frame\": 1, \"step\": 0.02}\n{\"frame\": 1, \"step\": 0.02}",
       "r.jsonl: line 3.step: expected one step a frame"},
      {header + "\n{\"frame\": 1, \"end\": false}", "r.jsonl: line 2.end: expected true"},
      {header + "\n{\"frame\": 9, \"end\": true}\n{\"frame\": 9, \"key\": \"C\"}",
       "r.jsonl: line 3: expected nothing after the end line"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(InputRecording::Parse(text, "r.jsonl", error)) << text;
    // Searches for the message instead of comparing the whole error, so the table can leave out
    // the rest of long messages, such as the list of known fields.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// A run that was killed has no end line: it ends at its last input.
TEST(InputRecordingParseTest, ARecordingWithoutItsEndLineEndsAtItsLastInput) {
  std::string error;
  const auto recording = InputRecording::Parse(
      R"({"recording": "hushblade input", "version": 1, "window": [540, 960], "seed": 3}
{"frame": 12, "keyDown": "Up"}
{"frame": 30, "keyUp": "Up"}
)",
      "r.jsonl", error);
  ASSERT_TRUE(recording) << error;
  EXPECT_FALSE(recording->ended);
  // No end line gives the length here, so it is taken from the frame of the last input, 30. The
  // recording is still accepted, and `ended` tells the two kinds apart.
  EXPECT_EQ(recording->lastFrame, 30);
  ASSERT_EQ(recording->inputs.size(), 2u);
  EXPECT_EQ(recording->inputs[0].frame, 12);
  EXPECT_EQ(recording->inputs[0].input.kind, ScriptedInput::Kind::KeyDown);
  EXPECT_EQ(recording->inputs[0].input.key, Key::Up);
}

}  // namespace
}  // namespace hb
