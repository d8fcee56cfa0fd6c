#pragma once

namespace hb {

class Guard;

// The gaze of a standing guard swinging between two world yaws (degrees),
// shared by the watch at a stop point and the look-around of an
// investigation. While it runs the guard's rotation is (0, rotY, 0).
struct GuardSweep {
  float rotY = 0;          // current yaw; may lie a whole turn below the range while turning into it
  float angle1 = 0;        // lower end of the range
  float angle2 = 0;        // upper end
  bool clockwise = false;  // turning towards increasing yaw
  int turnsLeft = 0;       // sweeps still to do
  float waitTime = 0;      // seconds of pause left before turning on

  // The watch of a guard facing `yaw` as he stops at a point watching
  // [angle1, angle2] for `turns` sweeps: facing inside the range he starts
  // towards increasing yaw when `clockwiseFirst`; facing outside it he first
  // turns into it the shorter way.
  static GuardSweep Facing(float yaw, float angle1, float angle2, bool clockwiseFirst, int turns);

  // One frame of `dt` seconds at `turnSpeed` degrees per second, without a
  // guard (the stage tools simulate watches with it). Returns true on the
  // frame a sweep ends at either end of the range (turnsLeft is then one less).
  bool Advance(float turnSpeed, float dt);

  // After a sweep of a stop point's watch ended: true when the watch is over
  // and the guard walks on; otherwise the pause of `interval` seconds before
  // the next sweep begins (a guard with a `lonePoint` watches for ever).
  bool WatchOver(float interval, bool lonePoint);

  // One frame of the sweep at the guard's speedTurning, turning the guard.
  bool Step(Guard& owner);
};

}  // namespace hb
