#pragma once

namespace hb {

class Entity;
class Prefab;
class Scene;

// The long-lived services entity "Services": GlobalData (kept across scene
// loads, one per run), the analytics, remote configuration, cloud services,
// advertising and attribution managers, and SDKManager last, so that every
// manager it starts is awake. The platform systems (AdNetwork, AnalyticsSink,
// AttributionSink, RemoteConfigSource, NetworkReachability) are installed on
// the engine before it is built.
const Prefab& ServicesPrefab();
// Builds it in `scene`; returns nullptr when a services entity already lives
// (the copy removes itself).
Entity* BuildServicesEntity(Scene& scene);

}  // namespace hb
