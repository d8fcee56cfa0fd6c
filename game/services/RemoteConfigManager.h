#pragma once

#include "engine/scene/Component.h"
#include "engine/services/RemoteConfigSource.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace hb {

// The remote parameters as published for the game. Owners that keep their own
// statics (the game flow, the view cones, the level builder) copy them from here.
struct RemoteParameters {
  bool hasEndgameFS = false;          // "has_endgame_fs": interstitials before the mission and menu loads
  float fovRadius = 6;                // "fov_radius": class-wide view cone radius (metres)
  float fovAngle = 80;                // "fov_angle": class-wide view cone angle (degrees)
  bool hasNewBeginningStages = true;  // "has_new_beginning_stages": stored only
  bool hasShorterMissions = true;     // "has_shorter_missions": stored only
};

// Sets the defaults, fetches the remote values and publishes them. Everything
// but Awake runs on the service worker thread. The published statics are
// written first and `dataFetched` last (a release store), so the main thread,
// once it reads `dataFetched` true (an acquire load), sees every value.
class RemoteConfigManager : public Component {
 public:
  void Awake() override;
  // Defaults, then the first fetch.
  void Init();
  // Fetches on the calling (worker) thread.
  FetchTask FetchDataAsync();
  void FetchComplete(const FetchTask& fetchTask);
  void ProcessData();
  RemoteConfigValue GetValue(const std::string& key) const;
  // When the service cannot start (failed dependency check, remote
  // configuration switched off) the defaults are published, so nothing waits for ever.
  void PublishDefaults();

  // The defaults in the order they are handed to the service.
  static const RemoteConfigTable& Defaults();

  // The remote values have been published; stays true for the rest of the run.
  static inline std::atomic<bool> dataFetched{false};
  static inline RemoteParameters parameters;

 private:
  int64_t ReadLong(const std::string& key) const;
  bool ReadBool(const std::string& key) const;

  RemoteConfigSource* source = nullptr;
  bool started = false;  // the defaults are in the service; worker thread only
};

}  // namespace hb
