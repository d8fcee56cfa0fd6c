#include "game/level/Blockage.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/level/StageModels.h"

#include <fmt/format.h>

namespace hb {

namespace {

constexpr const char* kBarsPart = "Bars";
constexpr int kBarCount = 5;
constexpr float kBarHeight = 1.6f;
constexpr float kBarSize = 0.22f;

// Height of the bars above their sunk rest for the time spent in a state.
float Risen(bool closing, float seconds) {
  const float t = Math::Clamp01(seconds / Blockage::kMoveTime);
  const float eased = t * t * (3 - 2 * t);
  return Blockage::kSunkDepth * (closing ? eased : 1 - eased);
}

}  // namespace

void Blockage::Close() {
  if (closed) return;
  if (anim) anim->Play(kCloseState);
  closed = true;
}

void Blockage::Open() {
  if (!closed) return;
  if (anim) anim->Play(kOpenState);
  closed = false;
}

void BuildBlockage(Entity& root, const StageModels& models) {
  Scene& scene = root.GetScene();
  Entity& bars = scene.CreateEntity(kBarsPart, &root);
  bars.GetTransform().SetLocalPosition({0, -Blockage::kSunkDepth, 0});
  for (int i = 0; i < kBarCount; ++i) {
    Entity& bar = scene.CreateEntity(fmt::format("Bar{}", i), &bars);
    const float x = Blockage::kWidth * (i + 0.5f) / kBarCount;
    bar.GetTransform().SetLocalPosition({x, kBarHeight * 0.5f, 0});
    bar.GetTransform().SetLocalScale({kBarSize, kBarHeight, kBarSize});
    bar.AddComponent<MeshRenderer>(models.Box(), models.Marker());
  }
  Entity& rail = scene.CreateEntity("Rail", &bars);
  rail.GetTransform().SetLocalPosition({Blockage::kWidth * 0.5f, kBarHeight, 0});
  rail.GetTransform().SetLocalScale({Blockage::kWidth, kBarSize, kBarSize * 1.5f});
  rail.AddComponent<MeshRenderer>(models.Box(), models.Wood());

  Animator& anim = root.AddComponent<Animator>();
  anim.AddState(Blockage::kCloseState, [](Pose& pose, float t) { pose.Move(kBarsPart, {0, Risen(true, t), 0}); });
  anim.AddState(Blockage::kOpenState, [](Pose& pose, float t) { pose.Move(kBarsPart, {0, Risen(false, t), 0}); });
  Blockage& blockage = root.AddComponent<Blockage>();
  blockage.anim = &anim;
}

}  // namespace hb
