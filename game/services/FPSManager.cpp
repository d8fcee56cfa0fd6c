/*
 * Turns the device's class, or a forced level, into renderer settings. Start picks the level and
 * passes it through UpdateSettingGraphic to Do_UpdateSettingGraphic, which sets scale and
 * anti-aliasing and starts the IOff routine that ends the anti-aliasing. The static graphicLevel
 * is the shared state: it is what UpdateSettingGraphic applies again on a later call.
 */
#include "game/services/FPSManager.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/services/FrameRateDisplay.h"

#include <algorithm>
#include <array>

namespace hb {
namespace {

constexpr std::array<float, 5> kLevelFactors = {0.7f, 0.8f, 0.9f, 1.0f, 1.1f};
// Over every other canvas of the scene.
constexpr int kReadoutSortOrder = 1000;

}  // namespace

int FPSManager::GraphicLevelFor(ProfileRange range) {
  switch (range) {
    case ProfileRange::VeryLow: return 0;
    case ProfileRange::Mid: return 2;
    case ProfileRange::High: return 3;
    case ProfileRange::VeryHigh: return 4;
    case ProfileRange::Low:
    case ProfileRange::Unknow: return 1;
  }
  return 1;
}

float FPSManager::ResolutionFactor(PlatformKind kind, float pixelDensity, int level) {
  // A phone of density 450 at level 1 gets 450 / 300 x 0.8 = 1.2; a desktop at that level gets
  // 0.8. The clamp below keeps the table index in range for any level.
  const float base = kind == PlatformKind::Desktop ? 1.0f : pixelDensity / kReferenceDpi;
  return base * kLevelFactors[static_cast<size_t>(std::clamp(level, kLowestLevel, kHighestLevel))];
}

void FPSManager::Start() {
  if (Renderer* renderer = Renderer::Current()) renderer->SetTargetFrameRate(kTargetFrameRate);
  const ProfileRange range = DeviceProfile::GetDeviceProfile();
  // A forced level is taken as it is here; Do_UpdateSettingGraphic clamps it and stores the
  // result.
  graphicLevel = forcedGraphicLevel.value_or(GraphicLevelFor(range));
  UpdateSettingGraphic();
}

void FPSManager::UpdateSettingGraphic() { Do_UpdateSettingGraphic(graphicLevel); }

void FPSManager::Do_UpdateSettingGraphic(int value) {
  graphicLevel = std::clamp(value, kLowestLevel, kHighestLevel);
  const DevicePlatform* platform = DevicePlatform::Current();
  const PlatformKind kind = platform != nullptr ? platform->Kind() : kThisPlatform;
  const float factor = ResolutionFactor(kind, DevicePlatform::PixelDensity(), graphicLevel);
  // A new scale or sample count rebuilds the renderer's targets on the next
  // frame: that is the whole of re-applying the quality level here.
  if (Renderer* renderer = Renderer::Current()) {
    renderer->SetRenderScale(factor);
    renderer->SetAntiAliasing(kAntiAliasingSamples);
  }
  Log::Info("Graphics level {} ({}): resolution factor {:.2f}", graphicLevel,
            forcedGraphicLevel ? "--graphics-level" : ProfileRangeName(DeviceProfile::GetDeviceProfile()), factor);
  // Without stopping the earlier routine, a second call within the 0.1 seconds would have its
  // anti-aliasing cut short by the first call's timer.
  StopRoutine(offRoutine_);
  offRoutine_ = StartRoutine(IOff());
}

void FPSManager::Off() {
  // Only the sample count goes back to 0; the render scale stays.
  if (Renderer* renderer = Renderer::Current()) renderer->SetAntiAliasing(0);
}

Routine FPSManager::IOff() {
  co_await Seconds(kAntiAliasingSeconds);
  Off();
}

Entity& BuildFPSManager(Scene& scene) {
  Entity& entity = scene.CreateEntity("FPSManager");
  entity.AddComponent<FPSManager>();
  entity.AddComponent<Canvas>().sortOrder = kReadoutSortOrder;
  BuildFrameRateDisplay(entity);
  return entity;
}

}  // namespace hb
