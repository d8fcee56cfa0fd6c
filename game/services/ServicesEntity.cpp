/*
 * Describes the services entity as a prefab whose build function adds the managers one by one, and
 * instantiates it in a given scene.
 */
#include "game/services/ServicesEntity.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "game/core/GlobalData.h"
#include "game/services/AdManager.h"
#include "game/services/AdMediationHelper.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionEventManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/SDKManager.h"

namespace hb {

const Prefab& ServicesPrefab() {
  // Built on the first call and shared by later ones, so the returned reference stays valid.
  static const Prefab prefab("Services", [](Entity& root) {
    root.AddComponent<GlobalData>();
    root.AddComponent<AnalyticsManager>();
    root.AddComponent<RemoteConfigManager>();
    root.AddComponent<CloudServicesManager>();
    root.AddComponent<AdManager>();
    root.AddComponent<AdMediationHelper>();
    root.AddComponent<AttributionEventManager>();
    // Its Awake looks up AdManager and CloudServicesManager on this same entity, so both must be
    // added before it.
    root.AddComponent<SDKManager>();
  });
  return prefab;
}

Entity* BuildServicesEntity(Scene& scene) { return scene.Instantiate(ServicesPrefab()); }

}  // namespace hb
