/*
 * Plays a short script of timed inputs through a running engine and checks what a component
 * polling Input sees, then feeds the parser malformed scripts and checks its messages. Parsing and
 * playing are separate: Parse gives the inputs or fills an error string, and an InputScript made
 * from those inputs runs as an engine system that passes tap paths to a handler set by its user.
 */
#include "engine/platform/InputScript.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using InputScriptTest = test::EngineTest;

TEST_F(InputScriptTest, FeedsTimedInputsOnTheirFrames) {
  std::string error;
  auto inputs = InputScript::Parse(R"([
    {"at": 0.1, "pointerDown": [100, 200]},
    {"at": 0.2, "pointerMove": [130, 160]},
    {"at": 0.3, "pointerUp": [130, 160]},
    {"at": 0.3, "key": "C"},
    {"at": 0.4, "tap": "Canvas/Pause"}
  ])",
                                   "script.json", error);
  ASSERT_TRUE(inputs) << error;
  std::vector<std::string> taps;
  auto& script = engine.AddSystem(std::make_unique<InputScript>(*inputs));
  script.SetTapHandler([&](const std::string& path) {
    taps.push_back(path);
    return true;
  });

  struct Probe : Component {
    std::vector<std::string> seen;
    void Update() override {
      if (Input::GetPointerDown()) seen.push_back("down");
      if (Input::GetPointerUp()) seen.push_back("up");
      if (Input::GetKeyDown(Key::C)) seen.push_back("C");
      // The pointer stays at this position from the move until the release, so the look at the
      // last entry keeps "moved" from being noted once a frame. back() needs a non-empty list,
      // which holds because "down" was noted on an earlier frame.
      if (Input::GetPointer() && Input::PointerPosition() == Vector2(130, 160) && seen.back() != "moved")
        seen.push_back("moved");
    }
  };
  Probe& probe = ActiveScene().CreateEntity("probe").AddComponent<Probe>();
  // Thirty frames at 60 a second last 0.5 s, enough to pass the last input at 0.4 s.
  Frames(30);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"down", "moved", "up", "C"}));
  EXPECT_FALSE(Input::GetKey(Key::C)) << "a key press lasts one frame";
  EXPECT_EQ(taps, (std::vector<std::string>{"Canvas/Pause"}));
  EXPECT_TRUE(script.Finished());
}

TEST(InputScriptParseTest, BadScriptsNameTheEntryAndTheField) {
  const std::pair<std::string, const char*> cases[] = {
      {R"({"at": 1})", "s.json: expected a JSON list"},
      {R"([{"pointerDown": [1, 2]}])", "s.json: [0].at: expected a time"},
      {R"([{"at": 2, "key": "C"}, {"at": 1, "key": "C"}])", "s.json: [1].at: expected times in order"},
      {R"([{"at": 0, "pointerDown": [1]}])", "s.json: [0].pointerDown: expected [x, y]"},
      {R"([{"at": 0, "key": "Shift"}])", "s.json: [0].key: expected a key name"},
      {R"([{"at": 0, "jump": true}])", "s.json: [0]: expected one of"},
      {R"([{"at": 1e999, "key": "C"}])",
       "s.json: expected a JSON list of timed inputs: [0].at: expected a number a "
       "double can hold"},
      {R"([{"at": 0, "pointerDown": [1e300, 2]}])",
       "s.json: [0].pointerDown: expected [x, y] in window pixels, "
       "each from -100000 to 100000"},
      {std::string(200000, '[') + std::string(200000, ']'), "s.json: expected a JSON list of timed inputs: "},
  };
  for (const auto& [json, message] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(json, "s.json", error)) << json;
    // The messages above are fragments, so the test searches for them and leaves the rest of the
    // wording free.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace hb
