#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "game/level/Platform.h"
#include "game/level/SecuritySets.h"

#include <vector>

namespace hb {

class StageAsset;

// The root of an instantiated stage template: its environment, its enemy sets
// and which platforms the hero arrives on and leaves from.
class StageSetup : public Component {
 public:
  const StageAsset* asset = nullptr;  // the template it was built from
  Ref<Entity> environmentTransf;
  std::vector<Ref<GuardSet>> guardSets;
  std::vector<Ref<MachineGunSet>> machineGunSets;
  std::vector<Ref<SecurityCameraSet>> securityCameras;
  std::vector<Ref<Platform>> platforms;
  int startPlatformIndex = 0;
  int endPlatformIndex = 0;

  Entity* EnvironmentTransf() const { return environmentTransf.Get(); }
  const std::vector<Ref<GuardSet>>& GuardSets() const { return guardSets; }
  const std::vector<Ref<MachineGunSet>>& MachineGunSets() const { return machineGunSets; }
  const std::vector<Ref<SecurityCameraSet>>& SecurityCameras() const { return securityCameras; }
  const std::vector<Ref<Platform>>& Platforms() const { return platforms; }
  int StartPlatformIndex() const { return startPlatformIndex; }
  int EndPlatformIndex() const { return endPlatformIndex; }
  Platform* StartPlatform() const { return PlatformAt(startPlatformIndex); }
  Platform* EndPlatform() const { return PlatformAt(endPlatformIndex); }

 private:
  Platform* PlatformAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < platforms.size() ? platforms[index].Get() : nullptr;
  }
};

}  // namespace hb
