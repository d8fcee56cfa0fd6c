#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/security/SecurityAgent.h"

namespace hb {

struct SecurityCameraData;

// A fixed watcher that sweeps its head between two world yaws. While its view
// cone (an ArcFOV on the head) sees the hero it turns the head after him, at
// its alert speed and never beyond its range; it never fires. Yaws are
// degrees: 0 faces +z, 90 faces +x.
class SecurityCamera : public SecurityAgent {
 public:
  // ---- authored ----
  Ref<Entity> rotatingTransf;     // the turning head; its yaw is the gaze
  Ref<Entity> fovTransf;          // holder of the view cone (the behaviour does not use it)
  float angle1 = -45;             // lower end of the sweep, world yaw
  float angle2 = 45;              // upper end
  bool clockwiseFirst = true;     // first sweep towards increasing yaw
  float rotationSpeed = 30;       // degrees per second, sweeping
  float rotationSpeedAlert = 60;  // degrees per second, following the hero

  float Angle1() const { return angle1; }
  float Angle2() const { return angle2; }
  bool ClockwiseFirst() const { return clockwiseFirst; }
  float RotationSpeed() const { return rotationSpeed; }
  float RotationSpeedAlert() const { return rotationSpeedAlert; }

  // Faces the camera body to the middle of the range, levels the head's yaw
  // (keeping its pitch and roll) and stores the five values.
  void SetParams(float newAngle1, float newAngle2, bool newClockwiseFirst, float newRotationSpeed,
                 float newRotationSpeedAlert);
  // From a stage template's camera: its range shifted by its heading.
  void SetParams(const SecurityCameraData& cameraTemplate);

  // Hides the alert marker and restarts the sweep.
  void Patrol() override;
  // Stops the sweep and follows the hero.
  void FollowPlayer() override;

  Routine IPatrol();
  Routine IFollowPlayer();

 private:
  // Brings a yaw into the range: down by whole turns until at most angle2,
  // then up until at least angle1 (it stays above angle2 when the range is
  // not reachable: the head faces outside it).
  float IntoRange(float yaw) const;
  void SetHeadYaw(const Vector3& eulers, float yaw);
};

}  // namespace hb
