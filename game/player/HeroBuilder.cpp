/*
 * Assembles the hero and the on-screen joystick from tuning values. BuildHero puts the main
 * components on the root, builds the body, model, effects, indicators and camera rig, and last
 * hands the Player and its movement and pickup controllers references to these parts. All three
 * share one facing node, separate from the root, so the camera rig and the rings, which hang on
 * the root, do not turn with it. BuildJoystick likewise creates its graphics before wiring them to
 * the component.
 */
#include "game/player/HeroBuilder.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Layers.h"
#include "game/player/HeroEffects.h"
#include "game/player/Joystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerAvatar.h"
#include "game/player/PlayerEffectStore.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerPickupController.h"
#include "game/prefabs/HeroModel.h"
#include "game/prefabs/ModelKit.h"

#include <functional>

namespace hb {
namespace {

// A ring lying on the ground around the feet, in leaf green.
Entity& AddInBushIndicator(Entity& root) {
  auto mesh = ModelKit::MeshBuilder("InBushRing")
                  .Add(ModelKit::Torus(0.6f, 0.48f, 0.03f), {0, 0.03f, 0}, ModelKit::Rgb(0x6fd36a))
                  .Build();
  Entity& ring = ModelKit::AddMeshChild(root, "InBush", mesh, Vector3(0), Vector3(0), ModelKit::GlowMaterial());
  ring.SetActive(false);
  return ring;
}

// A golden halo floating over the head.
Entity& AddHaloRing(Entity& root) {
  auto mesh = ModelKit::MeshBuilder("HaloRing")
                  .Add(ModelKit::Torus(0.36f, 0.25f, 0.05f), Vector3(0), ModelKit::Rgb(0xffd75e))
                  .Build();
  Entity& halo = ModelKit::AddMeshChild(root, "HaloRing", mesh, {0, 1.6f, 0}, Vector3(0), ModelKit::GlowMaterial());
  halo.SetActive(false);
  return halo;
}

// The solid capsule with its dynamic body, and the trigger volume that reports
// contacts to the Player.
Rigidbody& AddBody(Entity& root, Player& player, const HeroTuning& tuning) {
  CapsuleCollider& body = root.AddComponent<CapsuleCollider>();
  body.radius = tuning.bodyRadius;
  body.height = tuning.bodyHeight;
  // Half the height puts the capsule's bottom at the root's origin, the feet: a height of 1.3
  // gives a centre at 0.65 and a span from 0 to 1.3.
  body.center = {0, tuning.bodyHeight * 0.5f, 0};
  body.friction = 0;
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.mass = tuning.bodyMass;
  rb.drag = 0;
  // Contacts could otherwise tip or spin the capsule, and with it the camera rig and everything
  // else under the root.
  rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;

  // Untagged: enemy shots look for "Player" and must meet the hero once.
  Entity& volume = ModelKit::AddChild(root, "TriggerVolume");
  volume.SetLayer(Layers::Player);
  CapsuleCollider& trigger = volume.AddComponent<CapsuleCollider>();
  trigger.isTrigger = true;
  trigger.radius = tuning.bodyRadius + tuning.triggerMargin;
  // The margin counts twice because the capsule grows at both ends around the body's centre: 1.3
  // with a margin of 0.1 gives 1.5, reaching from -0.1 to 1.4.
  trigger.height = tuning.bodyHeight + 2 * tuning.triggerMargin;
  trigger.center = body.center;
  volume.AddComponent<PlayerTriggerVolume>().player = &player;
  return rb;
}

Entity& AddCameraRig(Entity& root, const HeroTuning& tuning) {
  Entity& rig = ModelKit::AddChild(root, "CameraRig", tuning.cameraOffset);
  // The rig looks from its offset to a point above the feet: with the defaults, (0, 0.8, 0) minus
  // (0, 11, -7) gives (0, -10.2, 7), down and forward. The camera node under it adds no offset or
  // turn of its own.
  rig.GetTransform().SetLocalRotation(Math::LookRotation(Vector3(0, tuning.cameraLookHeight, 0) - tuning.cameraOffset));
  Entity& camera = ModelKit::AddChild(rig, "Camera");
  camera.AddComponent<Camera>().fieldOfView = tuning.cameraFieldOfView;
  return rig;
}

}  // namespace

Player& BuildHero(Entity& root, const HeroTuning& tuning) {
  root.SetTag("Player");
  root.SetLayer(Layers::Player);
  Player& player = root.AddComponent<Player>();
  PlayerMovementController& mover = root.AddComponent<PlayerMovementController>();
  PlayerPickupController& pickup = root.AddComponent<PlayerPickupController>();
  Rigidbody& rb = AddBody(root, player, tuning);

  Entity& rot = ModelKit::AddChild(root, "Rot");
  Entity& modelRoot = ModelKit::AddChild(rot, "Model");
  HeroModel& model = BuildHeroModel(modelRoot, Skin::Default);
  PlayerAvatar& avatar = AddPlayerAvatar(root, model, true);
  // Must come after BuildHeroModel, because the Animator is looked up on the node which that call
  // fills; the Player and the pickup controller then share it.
  Animator* anim = modelRoot.GetComponent<Animator>();
  PlayerEffectStore& effects = AddPlayerEffects(root);

  player.rotTransf = &rot;
  player.hitRegTransf = model.hitPoint;
  player.anim = anim;
  player.inBushObj = &AddInBushIndicator(root);
  player.invincible = tuning.invincible;
  player.haloRingObj = &AddHaloRing(root);
  player.cameraTransf = &AddCameraRig(root, tuning);
  player.avatar = &avatar;
  player.movementController = &mover;
  player.pickupController = &pickup;
  player.effectStore = &effects;
  player.SetLives(tuning.lives);

  mover.rb = &rb;
  mover.rotTransf = &rot;
  mover.speed = tuning.speed;
  mover.speedRunning = tuning.speedRunning;
  mover.sectionStartOffset = tuning.sectionStartOffset;
  mover.sectionEndOffset = tuning.sectionEndOffset;

  pickup.anim = anim;
  pickup.rotTransf = &rot;
  pickup.pickupTransf = model.carryPoint;
  return player;
}

Joystick& BuildJoystick(Entity& canvas, const JoystickTuning& tuning, bool developerKeys) {
  Entity& root = ModelKit::AddChild(canvas, "Joystick");
  Joystick& joystick = root.AddComponent<Joystick>();
  joystick.radius = tuning.radius;
  joystick.letterKeys = !developerKeys;

  UiSystem* ui = UiSystem::Get();
  // Neither picture takes touches: the joystick must never swallow the touch
  // that drives it. Both are 128 x 128, painted when first drawn.
  auto picture = [ui](Image& image, const char* key, std::function<CpuTexture()> make) {
    image.raycastTarget = false;
    if (ui != nullptr) image.SetTexture(&ui->SharedTexture(key, 128, 128, std::move(make)));  // else a plain colour
  };

  Entity& base = ModelKit::AddChild(root, "Base");
  RectTransform& baseRect = base.AddComponent<RectTransform>();
  baseRect.SetAnchor({0, 0});
  baseRect.sizeDelta = Vector2(tuning.baseDiameter);
  Image& ring = base.AddComponent<Image>();
  ring.color = {1, 1, 1, 0.8f};
  picture(ring, "joystick.ring", [] { return MakeCircleTexture(128, {1, 1, 1, 0.15f}, 6); });

  // A child of the base, so showing, hiding or moving the base carries the knob along. With the
  // default sizes, a full travel of 120 plus the knob's half width of 65 reaches 185 from the
  // centre, 45 beyond the ring's edge at 140.
  Entity& knob = ModelKit::AddChild(base, "Knob");
  RectTransform& knobRect = knob.AddComponent<RectTransform>();
  knobRect.sizeDelta = Vector2(tuning.knobDiameter);
  Image& disc = knob.AddComponent<Image>();
  disc.color = {1, 1, 1, 0.6f};  // the hero under the thumb still shows through
  picture(disc, "joystick.knob", [] { return MakeCircleTexture(128); });
  // Only the graphic is switched off; the Joystick component sits on the parent entity, which
  // stays active and holds the reference needed to show it again.
  base.SetActive(false);

  joystick.joystickUIObj = &base;
  joystick.joystickUITransf = &baseRect;
  joystick.joystickBtnTransf = &knobRect;
  return joystick;
}

}  // namespace hb
