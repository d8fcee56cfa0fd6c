#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

// A short vertical jolt of the camera rig (an enemy's death): the rig bounces
// between +richter and -richter around its rest position while time remains,
// the amplitude fading by a tenth each frame.
class CameraShakeControl : public Component {
 public:
  float timeShake = 0.5f;     // seconds of shaking per unit of scale
  float forceUnit = 0.05f;    // amplitude per unit of scale, units
  float speedCam = 0.5f;      // share of the remaining distance covered per frame
  float MaxRicher = 0.25f;    // amplitude cap, units
  float speed = 0;            // the requested force, summed
  float richter = 0;          // current amplitude
  float time = 0;             // seconds of shaking left
  bool stop = false;          // freezes the rig while set
  Vector3 beginPos{0, 0, 0};  // the rig's local rest position
  Vector3 targetTo{0, 0, 0};  // current offset target from the rest position

  // The most recently created one, or nullptr once it is destroyed.
  static CameraShakeControl* Instance() { return instance.Get(); }

  void Shake(float scale);

  void Awake() override;
  void LateUpdate() override;

 private:
  static inline Ref<CameraShakeControl> instance;
};

}  // namespace hb
