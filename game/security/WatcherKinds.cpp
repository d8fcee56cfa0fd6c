#include "game/security/WatcherKinds.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Prefab.h"
#include "game/level/LevelManager.h"
#include "game/level/StageLibrary.h"
#include "game/level/StageTemplate.h"
#include "game/security/Guard.h"
#include "game/security/MachineGun.h"
#include "game/security/SecurityCamera.h"

#include <string>
#include <vector>

namespace hb {
namespace {

Transform& SecurityParent(LevelManager& level) {
  return level.securityTransf ? level.securityTransf->GetTransform() : level.GetTransform();
}

PoolObject* PlaceMachineGun(LevelManager& level, const Prefab& prefab, const StageTemplate& stage, size_t index,
                            const Vector3& offset) {
  const MachineGunSetData& set = stage.machineGunSets[index];
  MachineGun* gun = level.LevelBuildingPool().GetObj<MachineGun>(&prefab, &SecurityParent(level));
  if (gun == nullptr) return nullptr;
  gun->GetTransform().SetPosition(set.position + offset);
  gun->SetParams(set.StartingRotation(), set.RotationArc(), set.clockwiseFirst);
  return gun;
}

// A guard stands on his route's spawn point, facing as authored, his
// navigation agent warped there.
PoolObject* PlaceGuard(LevelManager& level, const Prefab& prefab, const StageTemplate& stage, size_t index,
                       const Vector3& offset) {
  const GuardSetData& set = stage.guardSets[index];
  Guard* guard = level.LevelBuildingPool().GetObj<Guard>(&prefab, &SecurityParent(level));
  if (guard == nullptr) return nullptr;
  std::vector<Ref<PatrolPoint>> route;
  for (const PatrolPointData& templatePoint : set.patrolPoints) {
    PatrolPoint* point = level.GetPatrolPointFromTemplate(templatePoint, set.position, offset);
    route.emplace_back(point);
    if (point == nullptr || !point->isSpawnPoint) continue;
    const Vector3 spawn = point->GetTransform().Position();
    guard->GetTransform().SetPosition(spawn);
    guard->SetParams(set);
    if (guard->nma) {
      // A guard back from the pool may have had its agent switched off.
      guard->nma->SetEnabled(true);
      guard->nma->Warp(spawn);
    }
  }
  guard->points = std::move(route);
  return guard;
}

PoolObject* PlaceSecurityCamera(LevelManager& level, const Prefab& prefab, const StageTemplate& stage, size_t index,
                                const Vector3& offset) {
  const SecurityCameraData& set = stage.securityCameras[index];
  SecurityCamera* camera = level.LevelBuildingPool().GetObj<SecurityCamera>(&prefab, &SecurityParent(level));
  if (camera == nullptr) return nullptr;
  camera->GetTransform().SetPosition(set.position + offset);
  camera->GetTransform().SetLocalScale(set.localScale);
  camera->SetParams(set);
  return camera;
}

}  // namespace

const std::array<WatcherKind, 3>& WatcherKinds() {
  static const std::array<WatcherKind, 3> kinds{{
      {"machineGunPrefab", &WatcherPrefabs::machineGun, false,
       [](const StageTemplate& stage) { return stage.machineGunSets.size(); }, PlaceMachineGun},
      {"guardPrefab", &WatcherPrefabs::guard, true, [](const StageTemplate& stage) { return stage.guardSets.size(); },
       PlaceGuard},
      {"securityCamPrefab", &WatcherPrefabs::securityCamera, false,
       [](const StageTemplate& stage) { return stage.securityCameras.size(); }, PlaceSecurityCamera},
  }};
  return kinds;
}

WatcherCounts CountWatchers(const StageTemplate& stage) {
  WatcherCounts counts;
  for (const WatcherKind& kind : WatcherKinds()) {
    const int sets = static_cast<int>(kind.setCount(stage));
    counts.all += sets;
    if (kind.killable) counts.killable += sets;
  }
  return counts;
}

void PlaceWatchersForStage(LevelManager& level, const WatcherPrefabs& prefabs, int stage) {
  for (Ref<PoolObject>& agent : level.StageSecurityAgents)
    if (agent) agent->Inactive();
  level.StageSecurityAgents.clear();
  if (stage < 1 || static_cast<size_t>(stage) > level.StageSetups.size() ||
      static_cast<size_t>(stage) > level.sectionOffsets.size()) {
    Log::Warning("LevelManager: no stage {} to spawn enemies for ({} stages)", stage, level.StageSetups.size());
    return;
  }
  const StageTemplate& t = level.StageSetups[stage - 1]->Data();
  const Vector3 offset = level.sectionOffsets[stage - 1];
  // A missing recipe leaves its kind out; said once per stage, not per set.
  std::string missing;
  for (const WatcherKind& kind : WatcherKinds()) {
    const size_t sets = kind.setCount(t);
    const Prefab* prefab = prefabs.*kind.prefab;
    if (prefab == nullptr) {
      if (sets > 0) missing += (missing.empty() ? "" : ", ") + std::string(kind.prefabName);
      continue;
    }
    for (size_t i = 0; i < sets; ++i) {
      PoolObject* agent = kind.place(level, *prefab, t, i, offset);
      if (agent == nullptr) break;
      level.StageSecurityAgents.emplace_back(agent);
    }
  }
  if (!missing.empty())
    Log::Warning("LevelManager: stage {} ('{}') places no agents without {}", stage, t.name, missing);
}

}  // namespace hb
