/*
 * Releases the keys pressed for one frame, then feeds, in order, the recorded inputs whose frame
 * has come, each once.
 */
#include "engine/platform/InputReplay.h"

#include "engine/core/Time.h"

namespace hb {

void InputReplay::BeginFrame() {
  for (Key key : releaseKeys_) Input::FeedKey(key, false);
  releaseKeys_.clear();
  const std::vector<RecordedInput>& inputs = recording_.inputs;
  while (next_ < inputs.size() && inputs[next_].frame <= Time::FrameCount())
    InputScript::Feed(inputs[next_++].input, tapHandler_, releaseKeys_);
}

}  // namespace hb
