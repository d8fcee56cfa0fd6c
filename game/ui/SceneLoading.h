#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

#include <memory>

namespace hb {

// The loading bar's fill while a scene loads: it follows whichever of the
// load (progress reaches 0.9 when the scene is ready) and the minimum time is
// further behind. A minimum time of 0 or less leaves the load alone in charge.
float LoadingFill(float progress, float elapsed, float minTime);

// Fills `fill` every frame until the load is ready (progress >= 0.9) and
// `minTime` seconds of game time have passed, then ends with the bar full;
// the caller then allows the activation, which it must have held back.
Routine ILoadingBar(std::shared_ptr<AsyncOperation> load, float minTime, Ref<Image> fill);

}  // namespace hb
