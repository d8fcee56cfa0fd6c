#pragma once

#include "engine/core/Math.h"
#include "game/level/StageTemplate.h"

namespace hb {

class Entity;
class StageModels;

// The looks of the stage pieces, one function each, added by the prefab
// recipes. Themed pieces (platforms, floors, walls, trees) start with the
// neutral materials of StageModels; the level builder re-themes them.

// A box renderer filling the platform's, floor's or wall's own scaled box
// (Platform.meshRenderer and Wall.meshRenderer are set).
void AddPlatformVisual(Entity& platform, const StageModels& models);
void AddFloorVisual(Entity& floor, const StageModels& models);
void AddWallVisual(Entity& wall, const StageModels& models);
// Leaves filling the bush's scaled volume ("Leaves/Model"), the animator
// that rustles them and the Bush component.
void AddBushVisual(Entity& bush, const StageModels& models);
// One tree of a shape (its theme replaces it at build time).
void AddTreeVisual(Entity& tree, int shape, const StageModels& models);
// Children "Model" showing a movable wall, a door panel or a decoration.
void AddMoveableWallVisual(Entity& wall, const Vector3& size, const StageModels& models);
void AddDoorVisual(Entity& door, const Vector3& size, const StageModels& models);
void AddRotatingObjectVisual(Entity& object, const RotatingObjectData& data, const StageModels& models);
// The End component with its ring and its burst of sparks.
void AddEndVisual(Entity& end, const StageModels& models);
// Soft looping sparkles over something the hero can pick up, or over the girl.
void AddHintEffect(Entity& holder);
// The camera the stage is seen through (its field of view is set by the level builder).
void AddStageCamera(Entity& stageCam);
// The plank deck and the rails of a bridge.
void AddBridgeVisual(Entity& bridge, const BridgeTemplate& data, const StageModels& models);

}  // namespace hb
