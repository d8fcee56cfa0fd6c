#include "game/ui/SceneLoading.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace hb {

namespace {

// Load progress at which the held-back scene is ready.
constexpr float kReadyProgress = 0.9f;

}  // namespace

float LoadingFill(float progress, float elapsed, float minTime) {
  const float loaded = progress / kReadyProgress;
  const float waited = minTime > 0 ? elapsed / minTime : 1.0f;
  return Math::Clamp01(std::min(loaded, waited));
}

Routine ILoadingBar(std::shared_ptr<AsyncOperation> load, float minTime, Ref<Image> fill) {
  double elapsed = 0;
  for (;;) {
    const bool done = load->progress >= kReadyProgress && TimeReached(elapsed, minTime);
    // On the last frame both the load and the time are complete, so the bar shows full.
    if (fill) fill->fillAmount = done ? 1.0f : LoadingFill(load->progress, static_cast<float>(elapsed), minTime);
    if (done) co_return;
    elapsed += Time::DeltaTime();
    co_await NextFrame();
  }
}

}  // namespace hb
