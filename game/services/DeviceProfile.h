#pragma once

#include "engine/platform/DevicePlatform.h"

namespace hb {

// The device's class, from which the graphics level follows.
enum class ProfileRange { VeryLow = 0, Low = 1, Mid = 2, High = 3, VeryHigh = 4, Unknow = 5 };

const char* ProfileRangeName(ProfileRange range);

// Classifies the device from its platform and hardware score. Only the phone
// platforms are classed: an iPhone is always High, an Android phone by its
// score, and any other platform (this desktop build) is Unknow.
class DeviceProfile {
 public:
  // The installed platform's class (without one: this build's platform, score 0).
  static ProfileRange GetDeviceProfile();
  static ProfileRange GetDeviceProfile(PlatformKind kind, float hardwareScore);
  static ProfileRange GetDeviceProfileForiOS() { return ProfileRange::High; }
  // 65 and up VeryHigh, 55 High, 45 Mid, 35 Low, 25 Mid again (such a phone
  // does better at the Mid level than its score suggests), below 25 VeryLow.
  static ProfileRange GetDeviceProfileForAndroid(float hardwareScore);
};

}  // namespace hb
