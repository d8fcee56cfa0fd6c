#include "engine/platform/DevicePlatform.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

#include <memory>

namespace hb {

const char* PlatformName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Desktop: return "desktop";
    case PlatformKind::Android: return "Android";
    case PlatformKind::IOS: return "iOS";
  }
  return "desktop";
}

const DevicePlatform* DevicePlatform::Current() {
  return Engine::Exists() ? Engine::Current().GetSystem<DevicePlatform>() : nullptr;
}

DevicePlatform& InstallDevicePlatform(Engine& engine, std::string_view rendererName) {
  HardwareScoreCache cache;
  cache.file = DataFolder::Path() / "hardware_score.json";
  cache.processor = ProcessorName();
  const HardwareScore score = LoadOrMeasureHardwareScore(cache, rendererName);
  Log::Info("Device: {}, {:.0f} dpi, hardware score {:.0f} (processor {:.1f} for '{}', renderer {:.0f} for '{}')",
            PlatformName(kThisPlatform), Screen::Dpi(), score.Total(), score.processorPoints, cache.processor,
            score.rendererPoints, rendererName.empty() ? "none" : rendererName);
  return engine.AddSystem(std::make_unique<DevicePlatform>(kThisPlatform, score));
}

}  // namespace hb
