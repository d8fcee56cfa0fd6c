#pragma once

#include "engine/core/Math.h"

namespace hb {

class Entity;
class Joystick;
class Player;

// Authored values of the hero prefab (assets/tuning.json). Units are world
// units (metres) and seconds unless noted.
struct HeroTuning {
  // Movement.
  float speed = 4;                  // walking, units per second
  float speedRunning = 6.5f;        // running on alert (and the automatic walk)
  float sectionStartOffset = 0.5f;  // how far past a section's start point (z) the hero enters it
  float sectionEndOffset = 0.5f;    // how far past its end point (z) the hero leaves it
  // Status.
  int lives = 1;            // deaths the hero can take; the Revive skill makes it 2
  bool invincible = false;  // developer flag: shots ignored, 1.4 × speed
  // Body: a capsule standing on the feet. Zero friction, so the hero slides
  // along walls and keeps his velocity while the joystick rests in its dead zone.
  float bodyRadius = 0.3f;
  float bodyHeight = 1.3f;
  float bodyMass = 60;  // kilograms
  // The trigger volume reaches this far beyond the body, so walking into a
  // movable wall touches it; small, so a wall set down one unit ahead is not
  // picked up again.
  float triggerMargin = 0.1f;
  // Camera rig: the camera sits at this offset from the hero's feet and looks
  // at a point lookHeight above them.
  Vector3 cameraOffset{0, 11, -7};
  float cameraLookHeight = 0.8f;
  float cameraFieldOfView = 50;  // degrees, vertical
};

// Authored values of the joystick. Sizes are canvas units: pixels of the
// 1080 × 1920 reference screen, scaled with the window.
struct JoystickTuning {
  float radius = 120;        // the knob's travel; its fifteenth is the dead zone
  float baseDiameter = 280;  // the ring shown at the touch-down point
  float knobDiameter = 130;
};

// Builds the hero on `root`: Player, PlayerMovementController,
// PlayerPickupController, PlayerAvatar and PlayerEffectStore on the root (tag
// "Player", layer Player), a dynamic capsule body with rotation locked, a
// trigger volume, the facing node "Rot" holding the figure "Rot/Model" (all
// nine skins, wearing PlayerData.equippedSkin from the first frame), the skill
// effects (HeroEffects.h), the in-bush indicator, the halo ring and the camera
// rig "CameraRig/Camera" with the camera shake.
Player& BuildHero(Entity& root, const HeroTuning& tuning);

// Builds the joystick under an interface canvas: its component on a new child
// "Joystick" and its graphic (ring and knob, hidden until a touch; neither is
// a touch target). `developerKeys` gives W, A, S, D to the developer keys, so
// only the arrows move the hero.
Joystick& BuildJoystick(Entity& canvas, const JoystickTuning& tuning, bool developerKeys);

}  // namespace hb
