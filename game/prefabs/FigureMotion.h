#pragma once

#include "engine/animation/Animator.h"

#include <initializer_list>

// Procedural motions shared by every figure built on the FigurePart tree
// (hero, girl, guard). Each fills a Pose for the seconds spent in a state;
// angles are degrees, distances metres.
namespace hb::FigureMotion {

// What the arms are doing while the legs walk or stand.
enum class Hands {
  Free,   // swinging with the stride
  Sword,  // right arm holds the sword a little forward, left arm swings
  Gun,    // both arms forward, aiming
  Carry,  // both arms forward, holding something against the chest
  Ready,  // a gun held low across the body, pointing ahead
};

// How a stride looks.
struct Gait {
  float stepsPerSecond;  // two steps make one cycle
  float legSwing;        // leg angle forward and back
  float armSwing;        // arm angle forward and back
  float lean;            // body tilted forward
  float hop;             // extra lift of the whole figure between steps
};

inline constexpr Gait kWalk{3.2f, 28, 24, 4, 0.0f};
inline constexpr Gait kRun{4.6f, 46, 50, 14, 0.07f};
inline constexpr Gait kSneak{2.6f, 22, 10, 9, 0.0f};

// Leg length used to keep the feet on the ground while the legs swing.
inline constexpr float kLegLength = 0.55f;

// Standing: slow breathing, a small sway and a glance around.
void Idle(Pose& pose, float seconds, Hands hands);
// Walking or running on the spot (the game moves the figure).
void Stride(Pose& pose, float seconds, const Gait& gait, Hands hands);
// Falls over backwards and lies still.
void FallBackward(Pose& pose, float seconds);
// Falls forward onto the face and lies still.
void FallForward(Pose& pose, float seconds);
// Sitting on a seat at the root (hips at the root's height), hands forward.
void Sit(Pose& pose, float seconds, float hipHeight);

// A value that moves between keyed values (times ascending), easing in and
// out of each key; before the first key it holds the first value, after the
// last the last.
struct Key {
  float time;
  float value;
};
float Track(float seconds, std::initializer_list<Key> keys);

// 0 -> 1 with zero slope at both ends.
float Smooth(float t);
// 0 -> 1 with a small overshoot before settling.
float Overshoot(float t);

}  // namespace hb::FigureMotion
