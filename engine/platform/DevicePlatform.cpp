/*
 * Sets up the engine system that describes the device: it gathers the inputs of the hardware
 * score, logs the outcome in one line and hands the system to the engine, where Current later
 * finds it.
 */
#include "engine/platform/DevicePlatform.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <memory>
#include <string>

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
  // With no renderer nothing is timed: the processor is then rated only if the cache holds a
  // usable time.
  cache.measure = !rendererName.empty();
  const HardwareScore score = LoadOrMeasureHardwareScore(cache, rendererName);
  // Zero points would read as a very slow processor, so an unrated one is named as such.
  const std::string processor = score.processorRated ? fmt::format("{:.1f}", score.processorPoints) : "not measured";
  Log::Info("Device: {}, {:.0f} dpi, hardware score {:.0f} (processor {} for '{}', renderer {:.0f} for '{}')",
            PlatformName(kThisPlatform), Screen::Dpi(), score.Total(), processor, cache.processor, score.rendererPoints,
            rendererName.empty() ? "none" : rendererName);
  return engine.AddSystem(std::make_unique<DevicePlatform>(kThisPlatform, score));
}

}  // namespace hb
