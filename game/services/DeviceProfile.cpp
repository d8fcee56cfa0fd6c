/*
 * Turns a platform kind and a hardware score into a ProfileRange; the overload without arguments
 * takes both from the current DevicePlatform and passes them to the other.
 */
#include "game/services/DeviceProfile.h"

namespace hb {

const char* ProfileRangeName(ProfileRange range) {
  switch (range) {
    case ProfileRange::VeryLow: return "VeryLow";
    case ProfileRange::Low: return "Low";
    case ProfileRange::Mid: return "Mid";
    case ProfileRange::High: return "High";
    case ProfileRange::VeryHigh: return "VeryHigh";
    case ProfileRange::Unknow: return "Unknow";
  }
  return "Unknow";
}

ProfileRange DeviceProfile::GetDeviceProfile() {
  const DevicePlatform* platform = DevicePlatform::Current();
  // A score of 0 makes an Android build VeryLow, while a desktop build stays Unknow.
  if (platform == nullptr) return GetDeviceProfile(kThisPlatform, 0);
  return GetDeviceProfile(platform->Kind(), platform->Score().Total());
}

ProfileRange DeviceProfile::GetDeviceProfile(PlatformKind kind, float hardwareScore) {
  switch (kind) {
    case PlatformKind::IOS: return GetDeviceProfileForiOS();
    case PlatformKind::Android: return GetDeviceProfileForAndroid(hardwareScore);
    case PlatformKind::Desktop: return ProfileRange::Unknow;
  }
  return ProfileRange::Unknow;
}

ProfileRange DeviceProfile::GetDeviceProfileForAndroid(float s) {
  // The first match wins, so the thresholds must stay in falling order: 50 fails 65 and 55 and
  // gives Mid, 40 gives Low, 30 gives Mid.
  if (s >= 65) return ProfileRange::VeryHigh;
  if (s >= 55) return ProfileRange::High;
  if (s >= 45) return ProfileRange::Mid;
  if (s >= 35) return ProfileRange::Low;
  if (s >= 25) return ProfileRange::Mid;
  return ProfileRange::VeryLow;
}

}  // namespace hb
