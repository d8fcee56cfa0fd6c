#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavBuildSettings.h"
#include "game/level/StageCameraTuning.h"
#include "game/player/AttackBuilder.h"
#include "game/player/GameplayVehicle.h"
#include "game/player/HeroBuilder.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// The authored values of the Gameplay scene's prefabs and managers, read from
// assets/tuning.json (docs/flow.md lists every field). Units are world units
// (metres), seconds and degrees unless noted; colours are "#RRGGBB".

namespace hb {

class JsonReader;

// A flat water surface under the level, drawn with the mission's water.
struct WaterTuning {
  Vector3 center{0, 0, 0};  // y is the surface height
  float width = 100;        // along x
  float length = 100;       // along z
  float cellSize = 2.5f;    // size of the squares the surface is cut into, for the waves
};

struct LightTuning {
  Vector3 eulers{50, 30, 0};  // the light shines along this rotation's forward
  Vector3 color{1, 1, 1};
  float intensity = 1;
  Vector3 ambientColor{0.4f, 0.4f, 0.4f};
};

struct MoneyDropTuning {
  Vector3 initialVelocity{2, 5, 0};  // x horizontal, y upward launch speed; z unused
  float gravitationalPull = 16;
  float waitTime = 0.35f;
  float playerPull = 45;
  int32_t moneyParticleCount = 6;
  float intervalBetweenParticles = 0.03f;
  std::vector<float> dropAngles{0};
  float dropY = 0.8f;
  float textY = 2.2f;
};

struct GameFlowTuning {
  // The mission label stays up this long, then fades out.
  float labelShowTime = 2;
  float labelFadeTime = 0.5f;
  // Real seconds between automatic saves of the player record.
  int32_t saveInterval = 30;
};

struct GameplayTuning {
  GameFlowTuning flow;
  HeroTuning hero;
  AttackTuning attack;
  ThrowingProjectileTuning throwingProjectile;
  JoystickTuning joystick;
  VehicleTuning vehicle;
  MoneyDropTuning moneyDrop;
  // The guards' navigation mesh over the whole level.
  NavBuildSettings navigation;
  StageCameraTuning stageCamera;
  std::vector<WaterTuning> water;  // two surfaces
  LightTuning light;
};

// Throws JsonError naming the file, the field's path and what was expected.
// Every field is required and unknown fields are refused.
GameplayTuning ReadTuning(const JsonReader& root);
GameplayTuning LoadTuning(const std::filesystem::path& file);

}  // namespace hb
