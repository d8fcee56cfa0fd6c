#pragma once

#include "engine/core/Math.h"
#include "game/core/PoolObject.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace hb {

class LevelManager;
class Prefab;
struct StageTemplate;

// The recipes of a stage's watchers, one per kind, set by the scene assembly.
// A missing one leaves that kind out of every stage.
struct WatcherPrefabs {
  const Prefab* machineGun = nullptr;      // root carries a MachineGun
  const Prefab* guard = nullptr;           // root carries a Guard
  const Prefab* securityCamera = nullptr;  // root carries a SecurityCamera
};

// One kind of watcher: its recipe, how many sets of it a stage template
// holds, how one set is placed, and whether the hero's weapons can kill it.
// Adding a kind is one entry here plus its own component and set data.
struct WatcherKind {
  // The recipe's field, also named in the warning when it is missing.
  std::string_view prefabName;
  const Prefab* WatcherPrefabs::*prefab;
  // Killable watchers count as the stage's "killable" enemies in its statistics.
  bool killable;
  size_t (*setCount)(const StageTemplate& stage);
  // Places set `index` of `stage` from the level's pool at the stage's
  // `offset` (template to world coordinates); nullptr when the pool gives none.
  PoolObject* (*place)(LevelManager& level, const Prefab& prefab, const StageTemplate& stage, size_t index,
                       const Vector3& offset);
};

// Every kind, in the order a stage places them (machine guns, guards, cameras):
// the order of the stage's agents, which repeatable play relies on.
const std::array<WatcherKind, 3>& WatcherKinds();

// The watchers of a stage template: all of them, and the killable ones.
struct WatcherCounts {
  int all = 0;
  int killable = 0;
};
WatcherCounts CountWatchers(const StageTemplate& stage);

// Returns the previous stage's agents to the pool and places those of stage
// `stage` (from 1) of the level built, kind by kind in table order, under the
// level's security parent; LevelManager.StageSecurityAgents becomes them.
void PlaceWatchersForStage(LevelManager& level, const WatcherPrefabs& prefabs, int stage);

}  // namespace hb
