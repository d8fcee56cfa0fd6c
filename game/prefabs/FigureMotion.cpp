/*
 * Computes figure poses directly from the seconds spent in a state, keeping nothing between calls,
 * so a pose can be evaluated at any time and in any order. Idle and Stride move the trunk
 * themselves and leave the arms to PoseArms, while both falls share one mirrored motion. A
 * negative x angle brings a hanging limb forward and tips an upright part back. Smooth, Track and
 * Overshoot are plain easing curves for building further motions.
 */
#include "game/prefabs/FigureMotion.h"

#include "game/prefabs/FigureModel.h"

#include <cmath>

namespace hb::FigureMotion {
namespace {

constexpr float kTau = 2 * Math::kPi;

float Wave(float seconds, float hertz, float phase = 0) { return std::sin(kTau * hertz * seconds + phase); }

// Arms for a pose; `swing` runs -1..1 with the stride (0 when standing).
void PoseArms(Pose& pose, Hands hands, float swing, float armSwing, float breath) {
  using namespace FigurePart;
  switch (hands) {
    case Hands::Free:
      // Each arm swings against the leg on its own side: at swing 1 the left leg is forward and
      // the left arm back.
      pose.Rotate(kArmL, {armSwing * swing + 3 * breath, 0, -6});
      pose.Rotate(kArmR, {-armSwing * swing + 3 * breath, 0, 6});
      break;
    case Hands::Sword:
      pose.Rotate(kArmL, {armSwing * swing + 3 * breath, 0, -6});
      // The sword arm keeps 0.3 of the swing, in the same direction as a free arm: a walk at swing
      // 1 gives -26 - 7.2 = -33.2 degrees.
      pose.Rotate(kArmR, {-26 - 0.3f * armSwing * swing + 2 * breath, 0, 8});
      break;
    case Hands::Gun:
      pose.Rotate(kArmL, {-76 + 3 * swing + breath, 0, 30});
      pose.Rotate(kArmR, {-84 + 3 * swing + breath, 0, -6});
      break;
    case Hands::Carry:
      pose.Rotate(kArmL, {-62 + 3 * swing + 2 * breath, 0, 14});
      pose.Rotate(kArmR, {-62 - 3 * swing + 2 * breath, 0, -14});
      break;
    case Hands::Ready:
      pose.Rotate(kArmL, {-44 + 4 * swing + 2 * breath, 0, 34});
      pose.Rotate(kArmR, {-50 + 4 * swing + 2 * breath, 0, -2});
      // Adds to the arm's own angle, as the weapon is its child: -50 - 38 = -88, close to
      // horizontal.
      pose.Rotate(kHandWeapon, {-38, 0, 0});  // the gun level while the arm hangs low
      break;
  }
}

void Fall(Pose& pose, float seconds, float direction) {
  using namespace FigurePart;
  const float fall = Math::Clamp01(seconds / 0.5f);
  const float e = fall * fall;  // speeding up like a real fall
  const float after = seconds - 0.5f;
  // A decaying rebound after landing, starting from 0 so the angle doesn't jump. At 0.55 s it is
  // about 3.7, leaving the rig at 86 degrees instead of 90.
  const float bounce = after > 0 ? 7 * std::exp(-9 * after) * std::sin(20 * after) : 0;
  pose.Rotate(kRig, {direction * (90 * e - bounce), 0, 0});
  // The rig turns about the feet, so without this lift the torso's middle would end at ground
  // level with half its depth below.
  pose.Move(kRig, {0, 0.24f * e, 0});
  // Arms flung out, lifted off the ground towards the figure's upturned side.
  pose.Rotate(kArmL, {direction * 25 * e, 0, -70 * e});
  pose.Rotate(kArmR, {direction * 35 * e, 0, 75 * e});
  pose.Rotate(kLegL, {0, 0, -12 * e});
  pose.Rotate(kLegR, {direction * 10 * e, 0, 9 * e});
  pose.Rotate(kHead, {-direction * 22 * e, 0, 25 * e});  // head lifted off the ground
}

}  // namespace

float Smooth(float t) {
  t = Math::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Finds the first key later than `seconds` and eases from the one before it. With keys (0, 0) and
// (2, 10), 0.5 s gives t = 0.25, Smooth 0.156 and a value of about 1.56. Two keys at the same time
// make a jump, and an empty list gives 0.
float Track(float seconds, std::initializer_list<Key> keys) {
  if (keys.size() == 0) return 0;
  const Key* previous = keys.begin();
  if (seconds <= previous->time) return previous->value;
  for (const Key* key = keys.begin() + 1; key != keys.end(); previous = key, ++key) {
    if (seconds < key->time) {
      const float span = key->time - previous->time;
      const float t = span > 0 ? (seconds - previous->time) / span : 1;
      return previous->value + (key->value - previous->value) * Smooth(t);
    }
  }
  return previous->value;
}

// A cubic that starts at 0, peaks at about 1.1 near t = 0.58 and comes back to exactly 1; c1 sets
// how far it overshoots.
float Overshoot(float t) {
  t = Math::Clamp01(t) - 1;
  constexpr float c1 = 1.70158f;
  return 1 + (c1 + 1) * t * t * t + c1 * t * t;
}

void Idle(Pose& pose, float seconds, Hands hands) {
  using namespace FigurePart;
  const float breath = Wave(seconds, 0.45f);
  pose.Move(kBody, {0, 0.012f * breath, 0});
  pose.Rotate(kBody, {1.5f * breath, 0, 0});
  // The nod runs one radian ahead of the breath, and the glance and sway have their own rates, so
  // the whole idle doesn't visibly loop.
  pose.Rotate(kHead, {2 * Wave(seconds, 0.45f, 1), 12 * Wave(seconds, 0.13f), 0});
  pose.Rotate(kRig, {0, 0, 1.2f * Wave(seconds, 0.22f)});
  PoseArms(pose, hands, 0, 0, breath);
}

void Stride(Pose& pose, float seconds, const Gait& gait, Hands hands) {
  using namespace FigurePart;
  // Half a sine cycle is one step: at 3.2 steps per second a full left-right cycle takes 0.625 s.
  const float phase = Math::kPi * gait.stepsPerSecond * seconds;
  const float s = std::sin(phase);
  const float legAngle = gait.legSwing * s;
  // Both feet stay on the ground: the hips drop as the legs spread.
  const float drop = kLegLength * (1 - std::cos(legAngle * Math::kDeg2Rad));
  // For a walk at full spread the drop is 0.55 * (1 - cos 28) = 0.065. The hop is the other way
  // round, largest as the legs pass each other and 0 at full spread.
  pose.Move(kRig, {0, -drop + gait.hop * std::abs(std::cos(phase)), 0});
  pose.Rotate(kLegL, {-legAngle, 0, 0});
  pose.Rotate(kLegR, {legAngle, 0, 0});
  pose.Rotate(kBody, {gait.lean, -6 * s, 0});
  // Undoes most of the body's lean and twist so the face stays ahead: a run leans 14 and the head
  // takes back 9.8.
  pose.Rotate(kHead, {-gait.lean * 0.7f, 4 * s, 0});
  PoseArms(pose, hands, s, gait.armSwing, 0);
}

void FallBackward(Pose& pose, float seconds) { Fall(pose, seconds, -1); }

void FallForward(Pose& pose, float seconds) { Fall(pose, seconds, 1); }

void Sit(Pose& pose, float seconds, float hipHeight) {
  using namespace FigurePart;
  const float breath = Wave(seconds, 0.45f);
  // Brings the hips down to the root, so `hipHeight` has to be the one the rig was built with.
  pose.Move(kRig, {0, -hipHeight, 0});
  pose.Move(kBody, {0, 0.01f * breath, 0});
  pose.Rotate(kLegL, {-86, 0, -5});
  pose.Rotate(kLegR, {-86, 0, 5});
  pose.Rotate(kArmL, {-48 + 2 * breath, 0, 10});
  pose.Rotate(kArmR, {-48 + 2 * breath, 0, -10});
  pose.Rotate(kHead, {0, 10 * Wave(seconds, 0.15f), 0});
}

}  // namespace hb::FigureMotion
