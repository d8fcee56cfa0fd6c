/*
 * Turns state functions into movement of named parts. Each Update advances the clocks of the
 * current and previous states and the fade between them, then Apply evaluates the states into
 * poses, binds the parts they name and writes rest placement plus blended offsets to the bound
 * parts. Play and Restart change only names, clocks and fade, so a new state shows at the next
 * Apply. A state must be added before it is played, or the request is refused.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Entity.h"

#include <algorithm>

namespace hb {

// Finds or adds the part, so Move and Rotate on one name fill the same entry. The reference holds
// only until a call adds another part, which may grow the vector.
PartPose& Pose::Part(std::string_view name) {
  for (size_t i = 0; i < used_; ++i)
    if (parts_[i].first == name) return parts_[i].second;
  if (used_ == parts_.size()) parts_.emplace_back();
  auto& [partName, pose] = parts_[used_++];
  partName.assign(name);
  // A reused slot still holds an earlier evaluation's values, so it is set back to rest.
  pose = PartPose{};
  return pose;
}

const PartPose* Pose::Find(std::string_view name, size_t& hint) const {
  if (hint < used_ && parts_[hint].first == name) return &parts_[hint].second;
  for (size_t i = 0; i < used_; ++i)
    if (parts_[i].first == name) {
      hint = i;
      return &parts_[i].second;
    }
  return nullptr;
}

void Animator::AddState(std::string name, Motion motion) { states_[std::move(name)] = std::move(motion); }

bool Animator::HasState(std::string_view name) const { return states_.count(std::string(name)) > 0; }

void Animator::Play(std::string_view state) {
  if (state == current_) return;
  Restart(state);
}

void Animator::Restart(std::string_view state) {
  if (!HasState(state)) {
    if (std::find(warned_.begin(), warned_.end(), state) == warned_.end()) {
      warned_.emplace_back(state);
      Log::Warning("Animator on '{}' has no state '{}'", GetEntity().Name(), state);
    }
    return;
  }
  previous_ = current_;
  previousTime_ = stateTime_;
  current_ = std::string(state);
  stateTime_ = 0;
  // Starting at 1 skips the blend when there is no state to blend from or no time to do it in;
  // Update then does not divide by crossFadeSeconds.
  fade_ = previous_.empty() || crossFadeSeconds <= 0 ? 1.0f : 0.0f;
}

Animator::Bound* Animator::Bind(const std::string& part) {
  auto it = bound_.find(part);
  // Rest placement is taken once, before Apply first moves the part. A failed lookup is kept too,
  // so a child added later under that path stays unbound.
  if (it == bound_.end()) {
    Transform* t = part.empty() ? &GetTransform() : GetTransform().Find(part);
    Bound b{t, {}, {1, 0, 0, 0}, {1, 1, 1}};
    if (t != nullptr) b = {t, t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    it = bound_.emplace(part, b).first;
  }
  return it->second.transform != nullptr ? &it->second : nullptr;
}

void Animator::Evaluate(const std::string& state, float time, Pose& out) {
  out.Clear();
  auto it = states_.find(state);
  if (it != states_.end()) it->second(out, time);
}

void Animator::Update() {
  const float dt = Time::DeltaTime() * speed;
  stateTime_ += dt;
  previousTime_ += dt;
  // With the default 0.12 s, a dt of 0.03 adds about 0.25. dt already includes speed, so faster
  // playback also fades faster.
  if (fade_ < 1) fade_ = std::min(1.0f, fade_ + dt / crossFadeSeconds);
  Apply();
}

void Animator::Apply() {
  if (current_.empty()) return;
  Evaluate(current_, stateTime_, pose_);
  const bool blending = fade_ < 1 && !previous_.empty();
  if (blending) Evaluate(previous_, previousTime_, previousPose_);
  // Rest placements are captured the first time a motion names a part.
  for (const auto& [part, pose] : pose_.Parts()) Bind(part);
  if (blending)
    for (const auto& [part, pose] : previousPose_.Parts()) Bind(part);

  // Parts that the new state leaves alone return to rest; those of the old
  // state fade out with it.
  for (auto& [name, bound] : bound_) {
    if (bound.transform == nullptr) continue;
    // A pose names each part at most once.
    const PartPose* named = pose_.Find(name, bound.nowHint);
    const PartPose now = named != nullptr ? *named : PartPose{};
    const PartPose* namedBefore = blending ? previousPose_.Find(name, bound.beforeHint) : nullptr;
    const PartPose before = namedBefore != nullptr ? *namedBefore : PartPose{};
    const float w = blending ? fade_ : 1.0f;
    // At w 0.25, an offset going from 0 to 2 gives 0.5.
    const Vector3 offset = before.offset + (now.offset - before.offset) * w;
    const Quaternion rotation = glm::slerp(before.rotation, now.rotation, w);
    const Vector3 scale = before.scale + (now.scale - before.scale) * w;
    bound.transform->SetLocalPosition(bound.restPosition + offset);
    bound.transform->SetLocalRotation(bound.restRotation * rotation);
    bound.transform->SetLocalScale(bound.restScale * scale);
  }
}

}  // namespace hb
