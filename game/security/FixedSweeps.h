#pragma once

namespace hb {

// The calm sweeps of the fixed watchers as plain data, stepped frame by frame
// by the cameras and guns in play and by the stage tools that time a route
// against them. Yaws are degrees: 0 faces +z, 90 faces +x.

// A yaw brought into [angle1, angle2]: down by whole turns until at most
// angle2, then up until at least angle1 (it stays above angle2 when the range
// cannot hold it: the yaw faces outside the range).
float YawIntoRange(float yaw, float angle1, float angle2);

// A security camera's head swinging between two world yaws. It turns back
// once it has passed an end, so it overshoots each end by up to one frame.
struct CameraSweep {
  float yaw = 0;  // the head's world yaw
  float angle1 = 0;
  float angle2 = 0;
  bool increasing = true;

  // The sweep of a head facing `headYaw`: inside the range it starts towards
  // increasing yaw when `clockwiseFirst`; outside it, towards the nearer end.
  static CameraSweep From(float headYaw, float angle1, float angle2, bool clockwiseFirst);
  // One frame of `dt` seconds at `speed` degrees per second.
  void Advance(float speed, float dt);
};

// A machine gun's top swinging over its arc, in yaws relative to the base
// (the arc's middle). It stops at each end.
struct GunSweep {
  float localYaw = 0;
  float halfArc = 45;
  bool increasing = true;

  // The sweep of a top at `localYaw` over `arc` degrees: inside the arc it
  // starts towards increasing yaw when `clockwiseFirst`; outside it (left
  // there by following the hero), beyond 180 it turns up and is clamped to
  // the upper end at once, below that it sweeps back down.
  static GunSweep From(float localYaw, float arc, bool clockwiseFirst);
  // One frame of `dt` seconds at `speed` degrees per second.
  void Advance(float speed, float dt);
};

}  // namespace hb
