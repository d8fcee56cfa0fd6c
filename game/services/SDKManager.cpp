/*
 * Start-up happens wholly in Awake: it claims the single-instance slot, keeps the entity across
 * scene loads, hands attribution its account values, then starts advertising and the cloud
 * services.
 */
#include "game/services/SDKManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AttributionSink.h"
#include "game/services/AdManager.h"
#include "game/services/CloudServicesManager.h"

namespace hb {

void SDKManager::Awake() {
  if (instance) {
    // The return must follow at once, since this component goes with its entity.
    DestroyImmediate(GetEntity());
    return;
  }
  instance = this;
  Engine::Current().Scenes().DontDestroyOnLoad(GetEntity());

  attributionSdk = Engine::Current().GetSystem<AttributionSink>();
  if (attributionSdk != nullptr) attributionSdk->Initialize(account.attribution);
  adManager = GetComponent<AdManager>();
  cloudServicesManager = GetComponent<CloudServicesManager>();
  AdManager::Init();
  if (CloudServicesManager* cloud = cloudServicesManager.Get()) cloud->Init();
}

}  // namespace hb
