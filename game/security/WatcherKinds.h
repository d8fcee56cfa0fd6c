#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/core/PoolObject.h"
#include "game/level/StageTemplate.h"

#include <functional>
#include <string_view>
#include <vector>

namespace hb {

class LevelManager;
class Pool;
class Transform;

// The pooled agents a stage's watchers are made from, one per kind, given by
// the scene assembly. A missing one leaves its kind out of every stage.
struct WatcherPrefabs {
  const Prefab* machineGun = nullptr;
  const Prefab* guard = nullptr;
  const Prefab* securityCamera = nullptr;
};

// Where one stage's watchers go: the level builder's pool (patrol points come
// from it too), the agents' parent and the stage's offset.
struct WatcherPlace {
  LevelManager& level;
  Pool& pool;
  Transform* parent;
  Vector3 offset;
};

// Whether a takedown can remove a watcher: the stage statistics count the
// killable ones apart.
enum class KillRule { Killable, Unkillable };

// One kind of watcher a stage places.
struct WatcherKind {
  std::string_view name;                  // in logs
  std::string_view fileKey;               // the stage file's list its sets are read from
  const Prefab* WatcherPrefabs::*prefab;  // its pooled agent
  KillRule killRule;
  // Whether a set of a stage is one of this kind's.
  bool (*holds)(const WatcherSet& set);
  // Takes an agent made from `prefab` from the pool and places `set` (one of
  // this kind's) at the stage's offset; nullptr when the pool gives none.
  std::function<PoolObject*(const Prefab* prefab, const WatcherSet& set, const WatcherPlace& at)> place;
};

// The kinds, in the order a stage places them: machine guns, guards, cameras.
const std::vector<WatcherKind>& WatcherKinds();

// A stage's watchers: all of them, and the killable ones.
struct WatcherCounts {
  int all = 0;
  int killable = 0;
};
WatcherCounts CountWatchers(const StageTemplate& stage);

// Places `stage`'s watcher sets kind by kind in the table's order, each kind's
// sets in file order, from the level builder's pool under its security parent
// and shifted by `offset`; the agents in that order. A kind without its prefab
// is left out, all such said in one warning.
std::vector<Ref<PoolObject>> PlaceWatchers(LevelManager& level, const WatcherPrefabs& prefabs,
                                           const StageTemplate& stage, const Vector3& offset);

}  // namespace hb
