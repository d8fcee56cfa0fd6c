#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <functional>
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

// The parts a motion moves for one evaluation, by part name.
class Pose {
 public:
  void Clear() { parts_.clear(); }
  PartPose& Part(std::string_view name);
  // Rotation given as Euler degrees (z, then x, then y).
  void Rotate(std::string_view name, const Vector3& eulerDegrees) {
    Part(name).rotation = Math::FromEuler(eulerDegrees);
  }
  void Move(std::string_view name, const Vector3& offset) { Part(name).offset = offset; }
  void Scale(std::string_view name, const Vector3& scale) { Part(name).scale = scale; }
  const std::vector<std::pair<std::string, PartPose>>& Parts() const { return parts_; }

 private:
  std::vector<std::pair<std::string, PartPose>> parts_;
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
