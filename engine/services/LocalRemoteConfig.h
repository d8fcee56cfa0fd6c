#pragma once

#include "engine/services/RemoteConfigSource.h"

#include <filesystem>

namespace hb {

// Local remote configuration: a fetch reads a JSON object of parameter names
// and values (integers, doubles, booleans, texts) from a file. Offline, every
// fetch fails. A missing file is an empty but successful fetch when it is the
// optional one of the data folder, and a failed fetch when it was named on
// the command line. Each fetch first waits `latency` real seconds, as a slow
// network would. Used from the service worker thread only.
class LocalRemoteConfig final : public RemoteConfigSource {
 public:
  LocalRemoteConfig(std::filesystem::path file, bool required, bool offline, double latency = 0);

  DependencyStatus CheckAndFixDependencies() override { return DependencyStatus::Available; }
  void SetDefaults(const RemoteConfigTable& defaults) override { defaults_ = defaults; }
  // The file is read at every fetch: there is nothing to keep for a cache lifetime.
  FetchTask Fetch(std::chrono::seconds cacheLifetime) override;
  void Activate() override { active_ = fetched_; }
  RemoteConfigValue GetValue(const std::string& key) const override;
  FetchInfo Info() const override { return info_; }

 private:
  FetchTask Fail();
  bool Read(RemoteConfigTable& values) const;

  std::filesystem::path file_;
  bool required_;
  bool offline_;
  double latency_;  // real seconds
  RemoteConfigTable defaults_;
  RemoteConfigTable fetched_;
  RemoteConfigTable active_;
  FetchInfo info_;
};

}  // namespace hb
