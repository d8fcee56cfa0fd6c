#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/services/GameServiceAccount.h"

namespace hb {

class AdManager;
class AttributionSink;
class CloudServicesManager;

// Starts the services once per run of the application: attribution, the
// advertising facade and the cloud services. A second copy, brought by a
// reloaded scene, removes its entity at once.
class SDKManager : public Component {
 public:
  void Awake() override;

  // The registered start-up component.
  static inline Ref<SDKManager> instance;
  // The publisher's account values; the program fills them from the services
  // settings before the first scene is built.
  static inline ServiceAccount account = GameServiceAccount();

  AttributionSink* attributionSdk = nullptr;
  Ref<AdManager> adManager;
  Ref<CloudServicesManager> cloudServicesManager;
};

}  // namespace hb
