#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hb {

class Transform;

// Offsets of one named part from its rest placement.
struct PartPose {
  Vector3 offset{0, 0, 0};          // local position offset, units
  Quaternion rotation{1, 0, 0, 0};  // local rotation applied after the rest rotation
  Vector3 scale{1, 1, 1};           // multiplies the rest scale
};

// The parts a motion moves for one evaluation, by part name. A pose is filled
// anew every frame: clearing keeps the names' storage, so a motion that names
// the same parts each frame allocates nothing.
class Pose {
 public:
  void Clear() { used_ = 0; }
  PartPose& Part(std::string_view name);
  // The part named `name`, or nullptr. `hint` is where to look first and is
  // set to where it was found: a motion names its parts in the same order
  // every frame, so the first look usually finds it.
  const PartPose* Find(std::string_view name, size_t& hint) const;
  // Rotation given as Euler degrees (z, then x, then y).
  void Rotate(std::string_view name, const Vector3& eulerDegrees) {
    Part(name).rotation = Math::FromEuler(eulerDegrees);
  }
  void Move(std::string_view name, const Vector3& offset) { Part(name).offset = offset; }
  void Scale(std::string_view name, const Vector3& scale) { Part(name).scale = scale; }
  std::span<const std::pair<std::string, PartPose>> Parts() const { return {parts_.data(), used_}; }

 private:
  std::vector<std::pair<std::string, PartPose>> parts_;  // the first used_ are this evaluation's
  size_t used_ = 0;
};

// Plays named animation states as procedural motion. A state is a function
// that fills a Pose for the time spent in the state; the animator applies the
// pose to the named parts (descendants found by path) over their rest
// placement, cross-fading briefly when the state changes.
class Animator : public Component {
 public:
  using Motion = std::function<void(Pose& pose, float stateSeconds)>;

  // Seconds a change of state blends from the previous pose.
  float crossFadeSeconds = 0.12f;
  // Playback speed factor.
  float speed = 1;

  void AddState(std::string name, Motion motion);
  bool HasState(std::string_view name) const;
  // Switches to a state from its start. Playing the current state again keeps
  // it running; use Restart to begin it anew. An unknown state is logged once.
  void Play(std::string_view state);
  void Restart(std::string_view state);
  const std::string& CurrentState() const { return current_; }
  float StateTime() const { return stateTime_; }

  // Evaluates and applies the current pose (called every frame by Update).
  void Apply();

  void Update() override;

 private:
  struct Bound {
    Transform* transform;
    Vector3 restPosition;
    Quaternion restRotation;
    Vector3 restScale;
    size_t nowHint = 0;     // where the current pose named it last
    size_t beforeHint = 0;  // where the previous state's pose named it last
  };
  Bound* Bind(const std::string& part);
  void Evaluate(const std::string& state, float time, Pose& out);

  std::unordered_map<std::string, Motion> states_;
  std::unordered_map<std::string, Bound> bound_;
  std::vector<std::string> warned_;
  std::string current_;
  std::string previous_;
  float stateTime_ = 0;
  float previousTime_ = 0;
  float fade_ = 1;  // 0 at a change, 1 once the cross-fade is over
  Pose pose_, previousPose_;
};

}  // namespace hb
