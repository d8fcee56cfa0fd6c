#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/InputScript.h"

#include <vector>

namespace hb {

// Feeds a recorded run's inputs back to Input (--replay): at the start of
// each frame, the inputs recorded at that frame, in their order. Add it where
// the recorded run's input came from (right after the window or headless
// backend), so the interface reads them at the same point of the frame. Taps
// go to the tap handler, as from an input script.
class InputReplay final : public EngineSystem {
 public:
  explicit InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

  void SetTapHandler(InputScript::TapHandler handler) { tapHandler_ = std::move(handler); }
  const InputRecording& Recording() const { return recording_; }

  void BeginFrame() override;

 private:
  InputRecording recording_;
  size_t next_ = 0;
  std::vector<Key> releaseKeys_;
  InputScript::TapHandler tapHandler_;
};

}  // namespace hb
