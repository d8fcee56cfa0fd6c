/*
 * Builds the local providers from one settings object and registers each under its interface, so
 * the game looks them up without knowing the concrete types. The offline setting goes to the ads,
 * the remote configuration and the reachability answer alike, so all three agree.
 */
#include "engine/services/LocalServices.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/LocalEventSinks.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/NetworkReachability.h"

namespace hb {
namespace {

// Reports the offline setting as it was at installation; it does not probe a real connection.
class NetworkSetting final : public NetworkReachability {
 public:
  explicit NetworkSetting(bool offline) : offline_(offline) {}
  bool IsReachable() const override { return !offline_; }

 private:
  bool offline_;
};

// Adds `provider` as the engine system of `Interface` and keeps its concrete type.
template <typename Interface, typename Provider>
Provider* Install(Engine& engine, std::unique_ptr<Provider> provider) {
  // Taken before the move, which leaves the unique_ptr empty. The returned pointer does not own
  // the provider.
  Provider* installed = provider.get();
  engine.AddSystem<Interface>(std::move(provider));
  return installed;
}

}  // namespace

LocalServices InstallLocalServices(Engine& engine, const ServiceSettings& settings,
                                   std::unique_ptr<AdPresenter> presenter) {
  const std::filesystem::path& data = DataFolder::Path();
  const bool fileGiven = !settings.remoteConfigFile.empty();
  // A file named in the settings is also passed on as required, so its absence fails the fetch,
  // while a missing remote_config.json just leaves the defaults in place.
  const std::filesystem::path remoteFile = fileGiven ? settings.remoteConfigFile : data / "remote_config.json";
  LocalServices services;
  services.ads = Install<AdNetwork>(
      engine, std::make_unique<HouseAdNetwork>(settings.ads, settings.offline, std::move(presenter)));
  services.analytics = Install<AnalyticsSink>(engine, std::make_unique<LocalAnalyticsSink>(data / "analytics.ndjson"));
  services.attribution =
      Install<AttributionSink>(engine, std::make_unique<LocalAttributionSink>(data / "attribution.ndjson"));
  services.remoteConfig =
      Install<RemoteConfigSource>(engine, std::make_unique<LocalRemoteConfig>(remoteFile, fileGiven, settings.offline,
                                                                              settings.remoteConfigLatency));
  Install<NetworkReachability>(engine, std::make_unique<NetworkSetting>(settings.offline));
  return services;
}

}  // namespace hb
