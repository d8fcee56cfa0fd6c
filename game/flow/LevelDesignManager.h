#pragma once

#include "engine/scene/Object.h"
#include "game/core/SceneSingleton.h"

#include <memory>
#include <string>
#include <vector>

namespace hb {

class SecurityAgent;
class StageAsset;
class ThrowingWeaponPack;

// The name the level-design scene is registered under.
inline constexpr const char* kLevelDesignScene = "LevelDesign";

// Runs the level-design scene: one stage, hand-made by its author, played with
// the normal hero, watchers and interface but no mission around it. The
// scene's GameManager is in level-design mode, so it builds no level; this
// lays the stage out, places its watchers (each set applying its
// parameters), starts the hero and the security on it and shows a throwing
// weapon pack at every weapon placement point. The hero's death ends nothing
// (EndStage); the loss popup's buttons start the stage over by loading the
// scene again (Retry), over the newest version of the file that loaded.
class LevelDesignManager : public SceneSingleton<LevelDesignManager> {
 public:
  // Seconds from the hero's death to the loss popup, as in a mission.
  static constexpr float kLossPopupDelay = 0.5f;

  // ---- authored ----
  // The stage played; the scene keeps it alive while it shows it.
  std::shared_ptr<const StageAsset> stage;
  // The stage's name, for the log.
  std::string prefabName;

  // ---- state ----
  // Every security agent of the scene, as StartLevel found them.
  std::vector<Ref<SecurityAgent>> securityAgents;
  // The packs at the stage's weapon placement points, in their order.
  std::vector<Ref<ThrowingWeaponPack>> weaponPacks;

  void Awake() override;
  // Lays the stage out (in the colour profile of the saved mission, which
  // --level picks) and stands the hero before its way in, then: SetParams,
  // the hero's InitGameplay, StartLevel, the weapon packs.
  void Start() override;

  // Every machine-gun set and security-camera set applies its parameters to
  // its watcher, and every guard set gives its guard its route: the stage's
  // watchers are placed from its sets.
  void SetParams();
  // Collects the scene's security agents, puts the hero InStage, starts the
  // security's level-design stage with those agents and the hero's
  // level-design start.
  void StartLevel();
  // The stage ended (the hero's death: stageWon false). Nothing of the stage,
  // the record or the analytics changes; the loss popup opens, since its
  // buttons are the way to start over.
  void EndStage(bool stageWon);
  // Starts the stage over: the scene loads again.
  void Retry();

 private:
  void PlaceWeaponPacks();
};

}  // namespace hb
