#pragma once

#include "engine/core/Routine.h"
#include "engine/platform/DevicePlatform.h"
#include "game/core/SceneSingleton.h"
#include "game/services/DeviceProfile.h"

#include <optional>

namespace hb {

class Scene;

// Sets the frame rate and the graphics of the scene from the device's class
// when the scene starts: the frame rate target, the 3D scene's resolution
// factor and a short burst of anti-aliasing, which smooths the first frames
// while they are shown still (behind the loading fade) and is then turned off
// again to save its cost on the phones that need the factor.
class FPSManager : public SceneSingleton<FPSManager> {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kAntiAliasingSamples = 2;
  static constexpr float kAntiAliasingSeconds = 0.1f;
  // A phone's density that renders at its window's own resolution at level 3.
  static constexpr float kReferenceDpi = 300;
  static constexpr int kLowestLevel = 0;
  static constexpr int kHighestLevel = 4;

  // The graphics level in force, 0 (lowest) to 4.
  static inline int graphicLevel = 2;
  // --graphics-level: this level instead of the device class's one. The
  // program sets it before the first scene.
  static inline std::optional<int> forcedGraphicLevel;

  // VeryLow 0, Mid 2, High 3, VeryHigh 4; Low and Unknow 1.
  static int GraphicLevelFor(ProfileRange range);
  // The 3D scene's resolution as a fraction of the window's at that level:
  // base x 0.7, 0.8, 0.9, 1.0 or 1.1 for levels 0 to 4. A phone's base is
  // its density / 300, so a dense screen is not drawn at more pixels than the
  // eye tells apart. A desktop monitor's density is far below a phone's, so
  // that base would blur the picture; a desktop's base is 1.
  static float ResolutionFactor(PlatformKind kind, float pixelDensity, int level);

  void Start() override;
  // Applies graphicLevel again.
  void UpdateSettingGraphic();
  // Sets the resolution factor of `value` (clamped to 0..4) and anti-aliasing
  // of 2 samples, turned off by Off kAntiAliasingSeconds later.
  void Do_UpdateSettingGraphic(int value);
  void Off();

 private:
  Routine IOff();

  RoutineHandle offRoutine_;
};

// The "FPSManager" entity of a scene: the manager, and the developer
// readout of the frame rate (F3 with --dev) on a canvas over everything.
Entity& BuildFPSManager(Scene& scene);

}  // namespace hb
