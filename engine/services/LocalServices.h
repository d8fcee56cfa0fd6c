#pragma once

#include "engine/services/AdPresenter.h"
#include "engine/services/ServiceSettings.h"

#include <memory>

namespace hb {

class Engine;
class HouseAdNetwork;
class LocalAnalyticsSink;
class LocalAttributionSink;
class LocalRemoteConfig;

// The local providers, as installed on an engine.
struct LocalServices {
  HouseAdNetwork* ads = nullptr;
  LocalAnalyticsSink* analytics = nullptr;      // analytics.ndjson in the data folder
  LocalAttributionSink* attribution = nullptr;  // attribution.ndjson in the data folder
  LocalRemoteConfig* remoteConfig = nullptr;
};

// Installs every local provider as the engine system of its interface
// (AdNetwork, AnalyticsSink, AttributionSink, RemoteConfigSource,
// NetworkReachability). Without a presenter the house ads are headless.
// Call before the services entity is built.
LocalServices InstallLocalServices(Engine& engine, const ServiceSettings& settings,
                                   std::unique_ptr<AdPresenter> presenter = nullptr);

}  // namespace hb
