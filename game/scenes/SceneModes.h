#pragma once

namespace hb {

// The developer modes the program starts the scenes in (its command line).
struct SceneModes {
  // Capturing footage: the joystick graphic stays hidden (GameManager.isInRecordingMode).
  bool recording = false;
};

}  // namespace hb
