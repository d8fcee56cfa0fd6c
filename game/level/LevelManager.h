#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/core/MissionPorts.h"
#include "game/core/MissionTypes.h"
#include "game/core/Pool.h"
#include "game/core/SceneSingleton.h"
#include "game/level/Blockage.h"
#include "game/level/Bridge.h"
#include "game/level/PatrolPoint.h"
#include "game/level/Platform.h"
#include "game/level/StageCameraTuning.h"

#include <memory>
#include <vector>

namespace hb {

class StageAsset;
class StageLibrary;
struct LevelColorProfile;
struct PatrolPointData;
struct StageTemplate;

// Turns a mission number into a playable level: the mission's stage templates
// laid out along +z with a bridge before the first and after every stage, one
// SectionData per stage, themed by the mission's colour profile, one
// navigation mesh over all of it. The vehicles that dock at both ends are
// the hero's (see PlaceLevelVehicles); their recipes are authored here.
//
// Stage s (from 1) uses entry s - 1 of StageSetups, environmentTransfs,
// sectionOffsets, levelPlatforms and blockages; bridge i leads into section i
// and bridge i + 1 out of it.
// What a BuildLevel made, for the mission flow.
struct BuiltLevel {
  bool built = false;            // false: no stage library (logged), nothing was made
  Vector3 endPoint{0, 0, 0};     // the last section's end; the origin for a level of no stages
  Vector3 groundColor{1, 1, 1};  // the platforms' colour of the mission's profile (display RGB)
};

class LevelManager : public SceneSingleton<LevelManager>, public LevelSections {
 public:
  // Where the exit gate stands relative to a stage's end point.
  static constexpr float blockageOffsetX = -1.8f;
  static constexpr float blockageY = 0;
  static constexpr float blockageOffsetZ = -0.3f;
  // Published by the remote configuration; no part of play reads them.
  static inline bool HasNewBeginningStages = false;
  static inline bool HasShorterMissions = false;

  // ---- authored ----
  // The mission designs, colour profiles, stage templates and the bridge.
  const StageLibrary* library = nullptr;
  Ref<Entity> environmentTransf;   // parent of the stage environments and bridges
  Ref<Entity> securityTransf;      // parent of the security agents
  Ref<Entity> patrolPointsTransf;  // parent of the patrol points
  Ref<NavMeshSurface> nms;
  // By PlayerData.chosenVehicle; each root carries a GameplayVehicle. The
  // end-game vehicle's template also holds its showcase (seated hero and girl,
  // water, close-up camera), which the docked ones do without.
  std::vector<const Prefab*> vehiclePrefabs;
  std::vector<const Prefab*> endGameVehiclePrefabs;
  const Prefab* blockagePrefab = nullptr;  // root carries a Blockage
  Ref<Entity> worldspaceTransf;            // parent of the vehicles
  Ref<MeshRenderer> waterMR0;
  Ref<MeshRenderer> waterMR1;
  const Prefab* levelSwordObj = nullptr;  // the sword pickup (tag "Sword")
  // Clip distances and sky of the first stage's camera, the one that renders.
  StageCameraTuning stageCamera;

  // ---- rebuilt by every BuildLevel ----
  std::vector<SectionData> SectionDatas;
  std::vector<const StageAsset*> StageSetups;
  std::vector<Ref<Entity>> environmentTransfs;
  int LevelSkinIndex = -1;
  // Template coordinates + offset = world coordinates, one per stage.
  std::vector<Vector3> sectionOffsets;
  std::vector<std::vector<Ref<Platform>>> levelPlatforms;
  std::vector<Ref<Bridge>> levelBridges;
  std::vector<Ref<Blockage>> blockages;
  // The field of view given to the first stage's camera.
  float fieldOfView = 30;

  // Gap between two sections along z: the bridge's length.
  float BridgeLength() const override;
  const std::vector<Ref<Entity>>& EnvironmentTransfs() const { return environmentTransfs; }
  // End point of the last section; the origin before any level is built.
  Vector3 lastEndPoint() const;
  // The current stage's environment (PlayerData.stage), or nullptr.
  Entity* StageEnvironmentTransf() const override;
  Entity* FinalStageEnvironmentTransf() const;
  bool HasSkin() const { return LevelSkinIndex > 0; }
  // The mission's water, which the end-game vehicle's showcase water wears too.
  const std::shared_ptr<Material>& WaterMaterial() const { return waterMat_; }

  // ---- LevelSections ----
  const std::vector<SectionData>& Sections() const override { return SectionDatas; }
  int StageSetupCount() const override { return static_cast<int>(StageSetups.size()); }
  int OfferedSkin() const override { return LevelSkinIndex; }
  Pool& LevelBuildingPool();

  // Builds the level of mission `level` (see the class comment). Logs and
  // builds nothing when there is no library or the mission has no stages.
  BuiltLevel BuildLevel(int level);
  // The level-design scene's one stage, played on its own: laid out as the
  // only section of a level themed as mission `themeLevel`, with no sword
  // pickups (the scene shows weapon packs at the placement points) and the
  // far end walls of both bridges closed, since nothing lies beyond them.
  BuiltLevel BuildDesignedStage(const StageAsset& stage, int themeLevel);
  // One stage; BuildLevel and BuildDesignedStage only.
  void BuildStage(int stage, const Vector3& startPoint, SectionType sectionType, bool swordPickups = true);

  // Opens (false) or closes (true) one bridge wall next to the current
  // section i = MissionPhase.Section: 0 the south wall of bridge i, 1 its north
  // wall, 2 the south wall of bridge i + 1 together with the current stage's
  // exit gate, 3 the north wall of bridge i + 1.
  void ToggleBridgeCollider(int borderIndex, bool toggle);
  // The trigger volume of the bridge at index PlayerData.stage - 1.
  void ToggleBridgeTrigger(bool toggle);
  // securityTransf with every agent under it.
  void ToggleEnemyTransf(bool toggle);
  // Where the security places the stage's agents: securityTransf, or the level
  // builder's own entity when it is not authored.
  Transform& SecurityParent() const;
  // Where the vehicles dock (PlaceLevelVehicles): worldspaceTransf, or the
  // level builder's own entity when it is not authored.
  Entity& VehicleParent() const { return *Parent(worldspaceTransf); }
  // The template of stage `stage` (from 1), or nullptr when the level has no such stage.
  const StageTemplate* StageData(int stage) const;
  // A new patrol point under patrolPointsTransf copying `point`, placed at
  // stageOffset + guardSetPosition + its local position. Points are never
  // returned to the pool: they stay until the scene unloads.
  PatrolPoint* GetPatrolPointFromTemplate(const PatrolPointData& point, const Vector3& guardSetPosition,
                                          const Vector3& stageOffset);
  // Puts the current stage's movable objects back in their authored places:
  // the ones standing in the stage are destroyed and fresh copies made.
  void ResetMoveableObjects();

  // Vertical field of view for a screen of `height` / `width` pixels.
  static float FieldOfViewFor(int width, int height);

 private:
  // The stage's entry of a per-stage list, or nullptr when out of range (logged).
  template <typename T>
  T* StageEntry(std::vector<Ref<T>>& list, int stage, const char* what) const;
  // Lays out `stages` in walking order, themed as mission `level`.
  BuiltLevel LayOut(std::vector<const StageAsset*> stages, int level, bool swordPickups);
  void ThemeStages(const LevelColorProfile& profile);
  void PlaceBridges();
  // `entity`, or the level builder's own entity when it is not authored.
  Entity* Parent(const Ref<Entity>& entity) const;

  std::unique_ptr<Pool> levelBuildingPool;
  // Every patrol point comes from this one recipe (the template points are data).
  Prefab patrolPointPrefab_{"PatrolPoint", [](Entity& root) { root.AddComponent<PatrolPoint>(); }};
  // The profile's materials, made once per level so that renderers share them.
  std::shared_ptr<Material> platformMat_, wallMat_, floorMat_, waterMat_;
};

}  // namespace hb
