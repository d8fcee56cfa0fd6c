#include "game/security/WatcherKinds.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "game/core/Pool.h"
#include "game/level/LevelManager.h"
#include "game/level/PatrolPoint.h"
#include "game/security/Guard.h"
#include "game/security/MachineGun.h"
#include "game/security/SecurityCamera.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <variant>

namespace hb {

namespace {

void PlaceMachineGun(MachineGun& gun, const MachineGunSetData& set, const WatcherPlace& at) {
  gun.GetTransform().SetPosition(set.position + at.offset);
  gun.SetParams(set.StartingRotation(), set.RotationArc(), set.clockwiseFirst);
}

// A new route of patrol points; the guard stands on the spawn point facing the
// set's guardYaw, its navigation agent switched on (a guard back from the pool
// may have had it switched off) and warped there.
void PlaceGuard(Guard& guard, const GuardSetData& set, const WatcherPlace& at) {
  std::vector<Ref<PatrolPoint>> route;
  for (const PatrolPointData& templatePoint : set.patrolPoints) {
    PatrolPoint* point = at.level.GetPatrolPointFromTemplate(templatePoint, set.position, at.offset);
    route.emplace_back(point);
    if (point == nullptr || !point->isSpawnPoint) continue;
    const Vector3 spawn = point->GetTransform().Position();
    guard.GetTransform().SetPosition(spawn);
    guard.SetParams(set);
    if (guard.nma) {
      guard.nma->SetEnabled(true);
      guard.nma->Warp(spawn);
    }
  }
  guard.points = std::move(route);
}

// Its sweep range is relative to its heading (SetParams).
void PlaceSecurityCamera(SecurityCamera& camera, const SecurityCameraData& set, const WatcherPlace& at) {
  camera.GetTransform().SetPosition(set.position + at.offset);
  camera.GetTransform().SetLocalScale(set.localScale);
  camera.SetParams(set);
}

// An entry of the table: the kind's set type Set, read from Set::kFileKey, and
// its agent, the component Agent at the root of its prefab.
template <typename Set, typename Agent>
WatcherKind Kind(std::string_view name, const Prefab* WatcherPrefabs::*prefab, KillRule killRule,
                 void (*place)(Agent& agent, const Set& set, const WatcherPlace& at)) {
  return {name,
          Set::kFileKey,
          prefab,
          killRule,
          [](const WatcherSet& set) { return std::holds_alternative<Set>(set); },
          [place](const Prefab* agentPrefab, const WatcherSet& set, const WatcherPlace& at) -> PoolObject* {
            Agent* agent = at.pool.GetObj<Agent>(agentPrefab, at.parent);
            if (agent != nullptr) place(*agent, std::get<Set>(set), at);
            return agent;
          }};
}

}  // namespace

const std::vector<WatcherKind>& WatcherKinds() {
  static const std::vector<WatcherKind> kinds = {
      Kind("machine gun", &WatcherPrefabs::machineGun, KillRule::Unkillable, PlaceMachineGun),
      Kind("guard", &WatcherPrefabs::guard, KillRule::Killable, PlaceGuard),
      Kind("security camera", &WatcherPrefabs::securityCamera, KillRule::Unkillable, PlaceSecurityCamera),
  };
  return kinds;
}

WatcherCounts CountWatchers(const StageTemplate& stage) {
  WatcherCounts counts;
  for (const WatcherKind& kind : WatcherKinds()) {
    const int sets = static_cast<int>(std::count_if(stage.watcherSets.begin(), stage.watcherSets.end(), kind.holds));
    counts.all += sets;
    if (kind.killRule == KillRule::Killable) counts.killable += sets;
  }
  return counts;
}

std::vector<Ref<PoolObject>> PlaceWatchers(LevelManager& level, const WatcherPrefabs& prefabs,
                                           const StageTemplate& stage, const Vector3& offset) {
  const WatcherPlace at{level, level.LevelBuildingPool(), &level.SecurityParent(), offset};
  const std::vector<WatcherSet>& sets = stage.watcherSets;
  std::vector<Ref<PoolObject>> placed;
  std::string missing;
  for (const WatcherKind& kind : WatcherKinds()) {
    const Prefab* prefab = prefabs.*kind.prefab;
    for (const WatcherSet& set : sets) {
      if (!kind.holds(set)) continue;
      PoolObject* agent = kind.place(prefab, set, at);
      if (agent == nullptr) break;  // the pool gives none: no prefab, or one without the agent (logged)
      placed.emplace_back(agent);
    }
    if (prefab == nullptr && std::any_of(sets.begin(), sets.end(), kind.holds))
      missing += fmt::format("{}{} (no {} prefab)", missing.empty() ? "" : ", ", kind.fileKey, kind.name);
  }
  // Said once for the stage, not per set.
  if (!missing.empty()) Log::Warning("Watchers: stage '{}' leaves out its {}", stage.name, missing);
  return placed;
}

}  // namespace hb
