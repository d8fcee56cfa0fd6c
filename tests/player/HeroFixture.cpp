/*
 * Builds the scene that the hero's tests run in and carries their held input into each frame. The
 * HeroTest constructor resets the screen size and player record, registers physics and input, then
 * creates the mission, the ground and the hero, and runs two frames. Tests afterwards write to the
 * HeldInput fields, and the next frame passes those values on to Input. The scene helpers share
 * one box builder, which sets the layer, position, size and trigger flag.
 */
#include "HeroFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/core/Layers.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/MoveableObject.h"

namespace hb::test {
namespace {

Entity& MakeBox(Scene& scene, const std::string& name, const Vector3& center, const Vector3& size, int layer,
                bool trigger = false) {
  Entity& entity = scene.CreateEntity(name);
  entity.SetLayer(layer);
  entity.GetTransform().SetPosition(center);
  BoxCollider& box = entity.AddComponent<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return entity;
}

}  // namespace

void HeldInput::BeginFrame() {
  Input::FeedPointer(pointerHeld, pointer);
  // Feeds the keys that are up as well as those that are down, so a key a test takes out of the
  // set reads as released from the next frame.
  for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count); ++k)
    Input::FeedKey(static_cast<Key>(k), keys.count(static_cast<Key>(k)) > 0);
  Input::FeedStick(stick);
}

void BuildLevelGeometry(Scene& scene, FakeMission& world, const LevelLayout& layout) {
  world.bridgeLength = layout.bridgeLength;
  world.sections.clear();
  float z = 0;
  // `z` is the running far edge of the ground. With the default layout, section 0 has its bridge
  // over 0 to 8 and its platform over 8 to 24, section 1 starts at 32 and section 2 at 56. Boxes
  // one unit high centred at y = -0.5 put the walking surface at y = 0.
  for (int i = 0; i < layout.sectionCount; ++i) {
    MakeBox(scene, "Bridge" + std::to_string(i), {0, -0.5f, z + layout.bridgeLength * 0.5f},
            {3, 1, layout.bridgeLength}, Layers::Ground);
    z += layout.bridgeLength;
    const Vector3 start(0, 0, z), end(0, 0, z + layout.stageLength);
    MakeBox(scene, "Platform" + std::to_string(i), {0, -0.5f, z + layout.stageLength * 0.5f},
            {14, 1, layout.stageLength}, Layers::Ground);
    // A layout with a single section makes that one the rescue stage. Section numbers passed on
    // start at 1.
    const bool last = i == layout.sectionCount - 1;
    world.sections.emplace_back(start, end, last ? SectionType::MissionRescue : SectionType::MissionNormal, i + 1);
    z = end.z;
  }
  MakeBox(scene, "BridgeOut", {0, -0.5f, z + layout.bridgeLength * 0.5f}, {3, 1, layout.bridgeLength}, Layers::Ground);
  world.stageSetups = layout.sectionCount;
}

MoveableObject& MakeMoveableObject(Scene& scene, const std::string& tag, const Vector3& position, const Vector3& size) {
  Entity& entity = MakeBox(scene, tag, position, size, Layers::Obstacle);
  entity.SetTag(tag);
  MoveableObject& mo = entity.AddComponent<MoveableObject>();
  mo.collider = entity.GetComponent<BoxCollider>();
  mo.posY = position.y;
  mo.holdingPosition = {0, 0.1f, 0.2f};
  mo.holdingEulers = {0, 90, 0};
  return mo;
}

Entity& MakeBush(Scene& scene, const Vector3& position, const Vector3& size) {
  Entity& bush = MakeBox(scene, "Bush", position, size, Layers::Bush, true);
  bush.SetTag("Bush");
  return bush;
}

Entity& MakeTaggedVolume(Scene& scene, const std::string& tag, const Vector3& position) {
  Entity& volume = MakeBox(scene, tag, position, Vector3(1, 2, 1), Layers::Pickup, true);
  volume.SetTag(tag);
  return volume;
}

HeroTest::HeroTest() {
  Screen::SetSize(static_cast<int>(Canvas::kReferenceWidth), static_cast<int>(Canvas::kReferenceHeight));
  // The player record outlives a test, so it is replaced before the hero is built and reads his
  // equipped skin from it.
  PlayerDataManager::SetPlayerData(PlayerData());
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  input = &engine.AddSystem(std::make_unique<HeldInput>());

  Scene& scene = ActiveScene();
  world = &scene.CreateEntity("World").AddComponent<FakeMission>();
  world->protocol = MovementProtocol::InBridge;  // the hero starts on the bridge before section 0
  world->stageEnvironment = &scene.CreateEntity("StageEnvironment");
  BuildLevelGeometry(scene, *world, LevelLayout());
  hero = &BuildHero(scene.CreateEntity("Hero"), tuning);
  mover = hero->MovementController();
  pickup = hero->PickupController();
  hero->StartLevel();
  Frames(2);  // Start (the equipped skin), and the body settles on the bridge
}

Vector2 HeroTest::Window(const Vector2& canvasPoint) { return Canvas::CanvasToWindow(canvasPoint); }

// Syncing at once lets physics queries see the new position without waiting for a frame.
void HeroTest::PlaceHero(const Vector3& position) {
  hero->Transf().SetPosition(position);
  Physics::SyncTransforms();
}

void HeroTest::SetLevelAndStage(int level, int stage) {
  PlayerDataManager::PlayerData().level = level;
  PlayerDataManager::PlayerData().stage = stage;
}

}  // namespace hb::test
