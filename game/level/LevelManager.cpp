/*
 * Builds a mission's level in the scene and later switches its bridge walls, gates and movable
 * objects. Both public build calls go through LayOut, which empties the per-stage lists, runs
 * BuildStage for the stages in walking order, then themes them, places the bridges and builds the
 * navigation mesh last. Those lists are the state shared with the run-time methods, which find
 * their entry by the player's current stage or the mission phase's section, so a level has to be
 * built first.
 */
#include "game/level/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/CameraShakeControl.h"
#include "game/level/EnvironmentSetup.h"
#include "game/level/MissionDesigns.h"
#include "game/level/MoveableObject.h"
#include "game/level/StageLibrary.h"
#include "game/level/StageSurfaces.h"
#include "game/level/StageTemplate.h"
#include "game/prefabs/HeroModel.h"

namespace hb {

namespace {

int CurrentStage() { return PlayerDataManager::PlayerData().stage; }

int CurrentSection() { return MissionPhase::Get().Section(); }

}  // namespace

float LevelManager::BridgeLength() const { return library != nullptr ? library->Bridge().BridgeLength() : 0; }

Vector3 LevelManager::lastEndPoint() const { return SectionDatas.empty() ? Vector3(0) : SectionDatas.back().endPoint; }

Entity* LevelManager::StageEnvironmentTransf() const {
  const int stage = CurrentStage();
  // The lower bound is needed because stage 0 would pass the size test and then read entry -1.
  if (stage < 1 || static_cast<size_t>(stage) > environmentTransfs.size()) return nullptr;
  return environmentTransfs[stage - 1].Get();
}

Entity* LevelManager::FinalStageEnvironmentTransf() const {
  return environmentTransfs.empty() ? nullptr : environmentTransfs.back().Get();
}

Pool& LevelManager::LevelBuildingPool() {
  if (!levelBuildingPool) levelBuildingPool = std::make_unique<Pool>();
  return *levelBuildingPool;
}

Entity* LevelManager::Parent(const Ref<Entity>& entity) const { return entity ? entity.Get() : &GetEntity(); }

// Tall screens get a wider view: 1080 x 2400 has ratio 2.22 and gives 37, 1080 x 1920 has 1.78 and
// gives 30, 1536 x 2048 has 1.33 and gives 24. A width of zero or less counts as ratio 0 and so
// also gives 24.
float LevelManager::FieldOfViewFor(int width, int height) {
  const float ratio = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0;
  if (ratio > 2.0f) return 37;
  if (ratio < 1.4f) return 24;
  return 30;
}

BuiltLevel LevelManager::BuildLevel(int level) {
  if (library == nullptr) {
    Log::Error("LevelManager: no stage library; level {} not built", level);
    return {};
  }
  return LayOut(library->GetStageSetupPrefabsDec(level), level, true);
}

BuiltLevel LevelManager::BuildDesignedStage(const StageAsset& stage, int themeLevel) {
  if (library == nullptr) {
    Log::Error("LevelManager: no stage library; stage '{}' not built", stage.Name());
    return {};
  }
  const BuiltLevel built = LayOut({&stage}, themeLevel, false);
  // One section has exactly two bridges, one before and one after it. The count differs when
  // PlaceBridges had no section to work from, and then there is nothing to close.
  if (levelBridges.size() == 2) {
    if (Bridge* entry = levelBridges.front().Get()) entry->ToggleCollider(0, true);
    if (Bridge* exit = levelBridges.back().Get()) exit->ToggleCollider(1, true);
  }
  return built;
}

BuiltLevel LevelManager::LayOut(std::vector<const StageAsset*> stages, int level, bool swordPickups) {
  StageSetups = std::move(stages);
  const LevelColorProfile& profile = library->GetLevelColorProfile(level);
  const StageModels& models = library->Models();
  platformMat_ = models.MakeMaterial(profile.platformMat, profile.name + " Platform");
  wallMat_ = models.MakeMaterial(profile.wallMat, profile.name + " Wall");
  floorMat_ = models.MakeMaterial(profile.floorMat, profile.name + " Floor");
  waterMat_ = models.MakeMaterial(profile.waterMat, profile.name + " Water", Shading::Water);

  // BuildStage only appends, so the lists must start empty for stage s to land at entry s - 1.
  levelPlatforms.clear();
  levelBridges.clear();
  sectionOffsets.clear();
  SectionDatas.clear();
  // The hb:: prefix is needed because the member of the same name hides the free function here.
  // The value must be set before BuildStage, which asks HasSkin.
  LevelSkinIndex = hb::LevelSkinIndex(level);
  environmentTransfs.clear();
  blockages.clear();

  const int stageCount = static_cast<int>(StageSetups.size());
  for (int s = 1; s <= stageCount; ++s) {
    // lastEndPoint is the end of the stage built in the previous round, so the loop must run in
    // order. If that stage ended at z = 40 and the bridge is 10 long, this one starts at z = 50.
    const Vector3 startPoint = s == 1 ? Vector3(0) : lastEndPoint() + Vector3(0, 0, BridgeLength());
    BuildStage(s, startPoint, s == stageCount ? SectionType::MissionRescue : SectionType::MissionNormal, swordPickups);
  }

  fieldOfView = FieldOfViewFor(Screen::Width(), Screen::Height());
  ThemeStages(profile);
  PlaceBridges();
  if (waterMR0) waterMR0->material = waterMat_;
  if (waterMR1) waterMR1->material = waterMat_;
  // Comes once stages and bridges stand in their final places, so that the mesh can join the
  // stages across the bridges.
  if (nms) nms->BuildNavMesh();
  return {true, lastEndPoint(), Vector3(profile.platformMat.color)};
}

void LevelManager::BuildStage(int stage, const Vector3& startPoint, SectionType sectionType, bool swordPickups) {
  const StageAsset& asset = *StageSetups[stage - 1];
  const StageTemplate& data = asset.Data();
  const GroundRect& start = data.StartPlatform().rect;
  const GroundRect& end = data.EndPlatform().rect;

  Entity* env = GetEntity().GetScene().Instantiate(asset.EnvironmentPrefab(), Parent(environmentTransf));
  environmentTransfs.emplace_back(env);
  std::vector<Ref<Platform>>& platforms = levelPlatforms.emplace_back();
  if (env == nullptr) return;
  std::vector<Platform*> found;
  env->GetComponentsInChildren(found, true);
  for (Platform* platform : found) platforms.emplace_back(platform);

  // The start platform's back edge lands on the start point.
  const Vector3 offset{startPoint.x - start.x, 0, startPoint.z - (start.z - start.length * 0.5f)};
  sectionOffsets.push_back(offset);
  // With a start platform at z = 2 of length 4, its back edge is at template z = 0, so a start
  // point at z = 50 gives offset 50; an end platform at z = 30 of length 6 then ends at 50 + 30 +
  // 3 = 83. Adding end.x carries a sideways shift of the end platform into the next stage's start.
  const Vector3 endPoint{offset.x + end.x, 0, offset.z + end.z + end.length * 0.5f};
  SectionDatas.emplace_back(startPoint, endPoint, sectionType, stage);
  env->GetTransform().SetPosition(offset);

  // Hinged doors keep their world anchors in template coordinates.
  std::vector<HingeJoint*> hinges;
  env->GetComponentsInChildren(hinges, true);
  // Moving the environment does not move these anchors, so each gets the offset once; without it
  // the doors would stay tied to where the template was authored.
  for (HingeJoint* hinge : hinges) hinge->connectedAnchor += offset;

  std::vector<Floor*> floors;
  env->GetComponentsInChildren(floors, true);
  for (Floor* floor : floors) floor->ChangeMat(floorMat_);
  std::vector<Wall*> walls;
  env->GetComponentsInChildren(walls, true);
  for (Wall* wall : walls) wall->ChangeMat(wallMat_);

  Scene& scene = GetEntity().GetScene();
  if (const EnvironmentSetup* setup = swordPickups ? env->GetComponent<EnvironmentSetup>() : nullptr) {
    for (const Ref<Entity>& placement : setup->weaponPlacementTransfs) {
      if (!placement) continue;
      if (levelSwordObj == nullptr) {
        Log::Warning("LevelManager: stage {} has sword placements but no sword pickup is authored", stage);
        break;
      }
      // Read after the environment was moved, so it is the placed position; only x and z are used
      // and the sword is set at height 0.
      const Vector3 at = placement->GetTransform().Position();
      if (Entity* sword = scene.Instantiate(*levelSwordObj, env)) sword->GetTransform().SetPosition({at.x, 0, at.z});
    }
  }

  // The skin avatar stands in the look of the skin this mission offers; in a
  // mission that offers none (a design played again) it is not there at all.
  if (Entity* avatar = env->FindChild("SkinModel")) {
    if (HasSkin())
      BuildHeroModel(scene.CreateEntity("Avatar", avatar), static_cast<Skin>(LevelSkinIndex));
    else
      avatar->SetActive(false);
  }

  Entity* gate = blockagePrefab != nullptr ? scene.Instantiate(*blockagePrefab, env) : nullptr;
  if (gate != nullptr)
    gate->GetTransform().SetPosition(endPoint + Vector3(blockageOffsetX, blockageY, blockageOffsetZ));
  blockages.emplace_back(gate != nullptr ? gate->GetComponent<Blockage>() : nullptr);
}

// A stage without an EnvironmentSetup keeps its trees and camera as they came, but the second loop
// still gives its platforms the material, since that loop works from levelPlatforms.
void LevelManager::ThemeStages(const LevelColorProfile& profile) {
  const std::shared_ptr<Mesh>& tree = library->Models().Tree(profile.treeMesh);
  for (size_t i = 0; i < environmentTransfs.size(); ++i) {
    Entity* env = environmentTransfs[i].Get();
    EnvironmentSetup* setup = env != nullptr ? env->GetComponent<EnvironmentSetup>() : nullptr;
    if (setup == nullptr) continue;
    setup->ChangeTreeMeshToFitTheme(tree);
    if (!setup->stageCam) continue;
    if (i == 0) {
      if (Camera* camera = setup->stageCam->GetComponentInChildren<Camera>()) {
        camera->fieldOfView = fieldOfView;
        camera->nearClip = stageCamera.nearClip;
        camera->farClip = stageCamera.farClip;
        camera->clearColor = stageCamera.clearColor;
        // The level is seen through this one: an enemy's death jolts it.
        camera->GetEntity().AddComponent<CameraShakeControl>();
      }
    } else {
      // The other stages' cameras stay as markers for the glide between stages.
      setup->stageCam->SetActive(false);
    }
  }
  for (std::vector<Ref<Platform>>& stage : levelPlatforms) {
    for (Ref<Platform>& platform : stage) {
      if (!platform) continue;
      platform->ChangeMaterial(platformMat_);
      platform->FitTilingRuntime();
    }
  }
}

// N sections get N + 1 bridges, each placed half a bridge length outside a section. For a length
// of 10 and stages from z = 0 to 40 and 50 to 90, they stand at z = -5, 45 and 95, in the middle
// of the gaps LayOut left.
void LevelManager::PlaceBridges() {
  if (SectionDatas.empty()) return;
  const float half = BridgeLength() * 0.5f;
  std::vector<Vector3> positions;
  positions.push_back(SectionDatas.front().startPoint - Vector3(0, 0, half));
  for (const SectionData& section : SectionDatas) positions.push_back(section.endPoint + Vector3(0, 0, half));
  Scene& scene = GetEntity().GetScene();
  for (const Vector3& position : positions) {
    Entity* entity = scene.Instantiate(library->Bridge().BridgePrefab(), Parent(environmentTransf));
    levelBridges.emplace_back(entity != nullptr ? entity->GetComponent<Bridge>() : nullptr);
    if (entity != nullptr) entity->GetTransform().SetPosition({position.x, 0, position.z});
  }
}

// Only an index outside the list is logged; an entry whose Ref is empty returns nullptr silently,
// so callers test the result in either case.
template <typename T>
T* LevelManager::StageEntry(std::vector<Ref<T>>& list, int index, const char* what) const {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Log::Warning("LevelManager: no {} {} in this level of {}", what, index, list.size());
    return nullptr;
  }
  return list[index].Get();
}

void LevelManager::ToggleBridgeCollider(int borderIndex, bool toggle) {
  const int i = CurrentSection();
  switch (borderIndex) {
    case 0:
    case 1:
      if (Bridge* bridge = StageEntry(levelBridges, i, "bridge")) bridge->ToggleCollider(borderIndex, toggle);
      return;
    case 2:
    case 3:
      // Borders 2 and 3 become walls 0 and 1 of the next bridge: in section 1, border 3 is wall 1
      // of bridge 2.
      if (Bridge* bridge = StageEntry(levelBridges, i + 1, "bridge")) bridge->ToggleCollider(borderIndex - 2, toggle);
      if (borderIndex == 2) {
        // The gate is found by the player's stage, while the bridges here go by the mission
        // phase's section.
        if (Blockage* gate = StageEntry(blockages, CurrentStage() - 1, "exit gate")) {
          if (toggle)
            gate->Close();
          else
            gate->Open();
        }
      }
      return;
    default: Log::Error("LevelManager: no bridge wall {} (0 to 3)", borderIndex);
  }
}

void LevelManager::ToggleBridgeTrigger(bool toggle) {
  if (Bridge* bridge = StageEntry(levelBridges, CurrentStage() - 1, "bridge")) bridge->ToggleTrigger(toggle);
}

void LevelManager::ToggleEnemyTransf(bool toggle) {
  if (securityTransf) securityTransf->SetActive(toggle);
}

Transform& LevelManager::SecurityParent() const { return Parent(securityTransf)->GetTransform(); }

const StageTemplate* LevelManager::StageData(int stage) const {
  if (stage < 1 || static_cast<size_t>(stage) > StageSetups.size() || !StageSetups[stage - 1]) return nullptr;
  return &StageSetups[stage - 1]->Data();
}

PatrolPoint* LevelManager::GetPatrolPointFromTemplate(const PatrolPointData& templatePoint,
                                                      const Vector3& guardSetPosition, const Vector3& stageOffset) {
  PatrolPoint* point =
      LevelBuildingPool().GetObj<PatrolPoint>(&patrolPointPrefab_, &Parent(patrolPointsTransf)->GetTransform());
  if (point == nullptr) return nullptr;
  point->CopySettings(templatePoint);
  // CopySettings leaves the position out, so it is summed here: stage offset z 50, guard set z 10
  // and local z 3 give 63.
  point->GetTransform().SetPosition(stageOffset + guardSetPosition + templatePoint.localPosition);
  return point;
}

void LevelManager::ResetMoveableObjects() {
  const int stage = CurrentStage();
  Entity* env = StageEnvironmentTransf();
  if (env == nullptr || static_cast<size_t>(stage) > StageSetups.size()) {
    Log::Warning("LevelManager: no stage {} whose movable objects could be reset", stage);
    return;
  }
  std::vector<MoveableObject*> objects;
  // The list is complete before the fresh copies exist, so only the old objects are destroyed.
  env->GetComponentsInChildren(objects, true);
  for (MoveableObject* object : objects) Destroy(object->GetEntity());
  Scene& scene = env->GetScene();
  for (const std::unique_ptr<Prefab>& prefab : StageSetups[stage - 1]->MoveableObjectPrefabs())
    scene.Instantiate(*prefab, env);
}

}  // namespace hb
