#pragma once

#include "game/level/StageTemplate.h"

namespace hb {

class Entity;
class StageAsset;
class StageModels;

// The recipes behind the stage prefabs: each fills a fresh root entity from
// template data (docs/stage-format.md lists the entity tree). Positions inside
// are template coordinates relative to the root.

// The environment: EnvironmentSetup on the root, then Platforms, Floors, Walls,
// Bushes, MoveableWalls, Doors, Decorations, End, Girl, Merchant, SkinModel,
// WeaponPlacements, StageCam and Trees.
void BuildEnvironment(Entity& root, const StageTemplate& stage, const StageModels& models);

// The whole template: StageSetup on the root, the environment ("Environment")
// and the enemy sets (GuardSets, MachineGunSets, SecurityCameras).
void BuildStageSetup(Entity& root, const StageAsset& asset);

// A movable wall (tag "MoveableWall") or the girl (tag "Girl") on `root`.
void BuildMoveableWall(Entity& root, const MoveableWallData& wall, const StageModels& models);
void BuildGirl(Entity& root, const GirlData& girl);

// The bridge: Bridge on the root, its deck, rails, trigger and both end walls (inactive).
void BuildBridge(Entity& root, const BridgeTemplate& bridge, const StageModels& models);

}  // namespace hb
