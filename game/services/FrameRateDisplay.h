#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

class Entity;
class Text;

// The developer's frame-rate readout: with the developer keys on (--dev), F3
// shows or hides the frames per second and the frame time in the top right
// corner. The figures are averages over half a second of the frame loop's
// real time, so they can be read. The rate counts frames over that time; the
// frame time is the busy part of a frame (update, draw and present, as
// FrameStatistics measures them), the rest of the frame's interval being the
// wait that holds the frame rate.
class FrameRateDisplay : public Component {
 public:
  static constexpr float kAverageSeconds = 0.5f;

  Ref<Text> label;  // shown while the readout is on

  void Update() override;

  bool Showing() const;

 private:
  float intervalSum_ = 0;
  float busySum_ = 0;
  int frames_ = 0;
};

// The readout as a child "FrameRate" of `canvasEntity`, hidden.
FrameRateDisplay& BuildFrameRateDisplay(Entity& canvasEntity);

}  // namespace hb
