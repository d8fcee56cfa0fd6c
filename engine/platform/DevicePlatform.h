#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/HardwareScore.h"
#include "engine/platform/Screen.h"

#include <string_view>

namespace hb {

// Which kind of device the game was built for. This desktop build is neither
// phone platform; a port sets its kind here at compile time.
enum class PlatformKind { Desktop, Android, IOS };

#if defined(__ANDROID__)
inline constexpr PlatformKind kThisPlatform = PlatformKind::Android;
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
inline constexpr PlatformKind kThisPlatform = PlatformKind::IOS;
#else
inline constexpr PlatformKind kThisPlatform = PlatformKind::Desktop;
#endif

const char* PlatformName(PlatformKind kind);

// What the platform layer knows of the device: its kind, its hardware score
// (measured once per machine, see HardwareScore.h) and the pixel density of
// the screen the game is shown on. Installed by the program as
// Engine::AddSystem(std::make_unique<DevicePlatform>(...)).
class DevicePlatform : public EngineSystem {
 public:
  DevicePlatform(PlatformKind kind, HardwareScore score) : kind_(kind), score_(score) {}

  PlatformKind Kind() const { return kind_; }
  const HardwareScore& Score() const { return score_; }
  // Dots per inch of the game's screen: the window's display, or
  // Screen::kHeadlessDpi headless.
  static float PixelDensity() { return Screen::Dpi(); }

  // The installed one, or nullptr (tests, tools): callers then take this
  // build's platform kind and no score.
  static const DevicePlatform* Current();

 private:
  PlatformKind kind_;
  HardwareScore score_;
};

// Installs this machine's platform: this build's kind and the hardware score
// with the renderer of that name (empty: none), measured or read from
// hardware_score.json in the data folder. Logs what it found.
DevicePlatform& InstallDevicePlatform(Engine& engine, std::string_view rendererName);

}  // namespace hb
