// Feeds arbitrary bytes to the local remote configuration source, as its
// worker thread fetches remote_config.json. It never throws: a bad file fails
// the fetch and the defaults stay, so any exception, crash or sanitizer report
// is a fault. What a fetch accepts is activated and read back as the game
// reads it.
#include "engine/services/LocalRemoteConfig.h"
#include "fuzz/FuzzInput.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const hb::RemoteConfigTable kDefaults = {
      {"ad_interval", int64_t{40}}, {"has_endgame_fs", true}, {"fov_radius", int64_t{6}}, {"fov_angle", int64_t{90}}};
  const std::filesystem::path file = hb::fuzz::AsFile(hb::fuzz::Text(data, size), "remote_config.json");
  hb::LocalRemoteConfig source(file, true, false);
  source.SetDefaults(kDefaults);
  if (source.Fetch(std::chrono::seconds(0)).status != hb::TaskStatus::RanToCompletion) return 0;
  source.Activate();
  for (const auto& [key, value] : kDefaults) {
    const hb::RemoteConfigValue read = source.GetValue(key);
    read.AsLong();
    read.AsBool();
  }
  return 0;
}
