/*
 * Steps small physics scenes and checks where the bodies end up: sleeping, sliding, fast motion,
 * hinges, parenting, kinematic pushing, field settings and repeatability. A test places entities
 * through the fixture, sets fields on bodies and joints, runs fixed steps of 1/60 s, then reads
 * transforms and velocities back. Tests that loop over cases in one engine destroy the bodies of a
 * case and run a step before the next one. The determinism check stands apart and builds its own
 * engine for each run, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/SceneManager.h"

namespace hb {
namespace {

using test::PhysicsTest;

// Sets its body's velocity every frame, as the hero's movement does.
class Driver : public Component {
 public:
  explicit Driver(Vector3 velocity) : velocity(velocity) {}
  // Replaces the whole velocity, y included, so speed gained by falling does not build up over
  // frames. The entity must have a Rigidbody, as the result of the lookup is used directly.
  void Update() override { GetComponent<Rigidbody>()->velocity = velocity; }
  Vector3 velocity;
};

class BodyTest : public PhysicsTest {
 protected:
  void MakeGround() { MakeBox("Ground", {0, -0.5f, 0}, {60, 1, 60}, Layers::Ground); }

  // The hero's shape: a capsule standing on the entity's origin, rotation locked.
  Rigidbody& MakeHero(const Vector3& position, const Vector3& velocity) {
    Entity& hero = MakeEntity("Hero", position, Layers::Player);
    CapsuleCollider& capsule = hero.AddComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    Rigidbody& rb = hero.AddComponent<Rigidbody>();
    rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
    hero.AddComponent<Driver>(velocity);
    return rb;
  }

  // A 2 × 2 door in the x-y plane at `position`, hinged on its left edge about the vertical.
  HingeJoint& MakeDoor(const Vector3& position, Entity* parent = nullptr) {
    Entity& door = MakeEntity("Door", position, Layers::Obstacle, parent);
    door.AddComponent<BoxCollider>().size = {2, 2, 0.1f};
    door.AddComponent<Rigidbody>().useGravity = false;
    HingeJoint& hinge = door.AddComponent<HingeJoint>();
    // In the door's own space: half its width of 2 to the left of the centre.
    hinge.anchor = {-1, 0, 0};
    hinge.axis = {0, 1, 0};
    return hinge;
  }
};

// A crate that came to rest sleeps: its transform is left alone step after
// step. Whatever would move it wakes it: a speed, its floor moved or taken
// away, a body running into it.
TEST_F(BodyTest, ARestingBodySleepsUntilSomethingWouldMoveIt) {
  BoxCollider& floor = MakeBox("Floor", {0, -0.5f, 0}, {6, 1, 6}, Layers::Ground);
  // Catches crates that lose their floor: its top is at y = -5, well under the -2 the checks ask
  // for.
  MakeBox("Below", {0, -5.5f, 0}, {60, 1, 60}, Layers::Ground);
  const auto makeCrate = [&](const Vector3& position) -> Rigidbody& {
    Entity& crate = MakeEntity("Crate", position);
    crate.AddComponent<BoxCollider>().size = {1, 1, 1};
    return crate.AddComponent<Rigidbody>();
  };
  struct Case {
    const char* name;
    std::function<void(Rigidbody& crate)> disturb;
    std::function<bool(const Rigidbody& crate)> moved;
  };
  const Vector3 rest{0, 0.5f, 0};
  const Case cases[] = {
      {"given a speed",
       [](Rigidbody& crate) {
         crate.velocity = {3, 0, 0};
       },
       [&](const Rigidbody& crate) { return crate.GetTransform().Position().x > rest.x + 0.5f; }},
      {"its floor moved away",
       [&](Rigidbody&) {
         // The floor is 6 deep, so it now covers z 17..23 and nothing is left under the crate at z
         // = 0.
         floor.GetTransform().Translate({0, 0, 20});
       },
       [&](const Rigidbody& crate) { return crate.GetTransform().Position().y < -2; }},
      {"its floor switched off", [&](Rigidbody&) { floor.SetEnabled(false); },
       [&](const Rigidbody& crate) { return crate.GetTransform().Position().y < -2; }},
      {"run into by another body",
       [&](Rigidbody&) {
         // The faces start 2 units apart, which takes a third of a second at speed 6; 90 steps
         // give it 1.5 s.
         Rigidbody& other = makeCrate({-3, 0.5f, 0});
         other.useGravity = false;
         other.velocity = {6, 0, 0};
       },
       [&](const Rigidbody& crate) { return crate.GetTransform().Position().x > rest.x + 0.2f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have moved the floor or switched it off.
    floor.SetEnabled(true);
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    Rigidbody& crate = makeCrate(rest + Vector3(0, 0.2f, 0));
    engine.RunFixedFrames(4 * 60);  // lands, settles, and stays still past the 2 s it takes to doze off
    const Vector3 settled = crate.GetTransform().Position();
    ASSERT_NEAR(settled.y, rest.y, 0.05f);
    // The version is compared and not the position, since the point is that the transform is left
    // unwritten, not just that it ends in the same place.
    const auto version = crate.GetTransform().Version();
    engine.RunFixedFrames(30);
    EXPECT_EQ(crate.GetTransform().Version(), version) << "asleep, it is not written back";
    EXPECT_EQ(crate.velocity, Vector3(0));

    c.disturb(crate);
    engine.RunFixedFrames(90);
    EXPECT_TRUE(c.moved(crate)) << "now at " << crate.GetTransform().Position().x << ", "
                                << crate.GetTransform().Position().y;
    // Collected first and destroyed afterwards, so the scene is not changed while it is being
    // walked. The collision case leaves two crates.
    std::vector<Entity*> crates;
    ActiveScene().ForEachEntity([&](Entity& e) {
      if (e.Name() == "Crate") crates.push_back(&e);
      return true;
    });
    for (Entity* e : crates) ActiveScene().Destroy(*e);
    engine.RunFixedFrames(1);
  }
}

TEST_F(BodyTest, CapsuleMovedByVelocitySlidesAlongAWall) {
  MakeGround();
  MakeBox("Wall", {2.1f, 1, 0}, {0.2f, 4, 60});  // inner face at x = 2
  Rigidbody& hero = MakeHero({0, 0, 0}, Vector3(1, 0, 1) * 3.0f);
  float furthestX = 0;
  // Looks at every step, as the last position alone would miss a moment deeper in the wall.
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    furthestX = std::max(furthestX, hero.GetTransform().Position().x);
  }
  // Contacts settle a few centimetres deep while the capsule keeps pressing.
  EXPECT_LT(furthestX, 2 - 0.5f + 0.06f) << "the capsule stays out of the wall";
  EXPECT_GT(furthestX, 1.4f) << "it reached the wall";
  EXPECT_GT(hero.GetTransform().Position().z, 4) << "and slid along it";
  EXPECT_NEAR(hero.GetTransform().Position().y, 0, 0.05f) << "standing on the ground";
  EXPECT_EQ(hero.GetTransform().Rotation(), Quaternion(1, 0, 0, 0)) << "rotation locked";
}

TEST_F(BodyTest, ContinuousBodyStopsAtAThinWall) {
  // The second pass is the control: if the ball stopped without sweeping too, the first would
  // prove nothing.
  for (const bool continuous : {true, false}) {
    MakeBox("Wall", {0, 0, 5}, {4, 4, 0.1f});
    SphereCollider& ball = MakeSphere("Ball", {0, 0, 0}, 0.1f);
    Rigidbody& rb = ball.GetEntity().AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.continuousCollision = continuous;
    rb.velocity = {0, 0, 150};  // 2.5 units a step
    // Ten steps would carry the ball 25 units, five times the way to the wall.
    Frames(10);
    if (continuous) {
      EXPECT_LT(ball.GetTransform().Position().z, 5) << "stopped at the wall";
    } else {
      EXPECT_GT(ball.GetTransform().Position().z, 5) << "without sweeping it passes through";
    }
    ActiveScene().DestroyAll();
    Frames(1);
  }
}

TEST_F(BodyTest, DoorSwingsWhenPushedWithinItsLimits) {
  struct Case {
    bool useLimits;
    float lowest;  // the furthest the door may turn, degrees
  };
  for (const Case c : {Case{false, -180}, Case{true, -30}}) {
    HingeJoint& hinge = MakeDoor({0, 1, 5});
    hinge.useLimits = c.useLimits;
    // Set in both cases, so that useLimits alone decides whether they count.
    hinge.limits = {-30, 30};
    // The push lands 1.5 units right of the hinge and along +z, which turns the door by a negative
    // angle; hence the loop tracks the lowest one.
    Rigidbody& hero = MakeHero({0.5f, 0, 0}, {0, 0, 2});
    hero.useGravity = false;
    Transform& door = hinge.GetTransform();
    float lowest = 0;
    // At 2 units/s the hero would cover about 8.7 units in 260 steps, enough to reach the door at
    // z = 5 with time left to push it.
    for (int frame = 0; frame < 260; ++frame) {
      Frames(1);
      lowest = std::min(lowest, hinge.Angle());
      // The angle turns the same way as the door's yaw.
      ASSERT_NEAR(hinge.Angle(), Math::DeltaAngle(0, door.EulerAngles().y), 1) << "frame " << frame;
      ASSERT_LT(glm::length(door.TransformPoint(hinge.anchor) - Vector3(-1, 1, 5)), 0.05f)
          << "stays on its hinge, frame " << frame;
    }
    if (c.useLimits) {
      EXPECT_NEAR(lowest, -30, 3) << "pushed against its limit";
    } else {
      EXPECT_LT(lowest, -60) << "swung wide open";
    }
    ActiveScene().DestroyAll();
    Frames(1);
  }
}

TEST_F(BodyTest, DoorFollowsItsMovedStageWithTheConnectedAnchor) {
  Entity& stage = MakeEntity("Stage", {0, 0, 0});
  HingeJoint& hinge = MakeDoor({0, 1, 5}, &stage);
  // Lets the joint work out its connected anchor from where the door stands: (0, 1, 5) + (-1, 0,
  // 0).
  Frames(2);
  EXPECT_EQ(hinge.connectedAnchor, Vector3(-1, 1, 5));
  // The level builder places the stage and moves every hinge's world anchor with it.
  stage.GetTransform().SetPosition({10, 0, 30});
  // Has to move with the stage: left at the old world point, it would have the joint drag the door
  // back there.
  hinge.connectedAnchor += Vector3(10, 0, 30);
  Frames(60);
  EXPECT_LT(glm::length(hinge.GetTransform().Position() - Vector3(10, 1, 35)), 1e-3f);
  EXPECT_NEAR(hinge.Angle(), 0, 0.1f);
}

TEST_F(BodyTest, HingeBetweenTwoBodiesKeepsTheirAnchorsTogether) {
  BoxCollider& carrier = MakeBox("Carrier", {0, 0, 0}, {1, 1, 1}, Layers::Default);
  Rigidbody& carrierBody = carrier.GetEntity().AddComponent<Rigidbody>();
  carrierBody.isKinematic = true;
  // The left edge lands at x = 1.5 - 1 = 0.5, flush with the carrier's right face.
  HingeJoint& lid = MakeDoor({1.5f, 0, 0});
  // MakeDoor switches gravity off; this lid has to fall.
  lid.GetComponent<Rigidbody>()->useGravity = true;
  lid.anchor = {-1, 0, 0};  // the lid's left edge on the carrier's right face
  lid.axis = {0, 0, 1};
  // Set before the first step, so the connected anchor is worked out in the carrier's space and
  // not in the world.
  lid.connectedBody = &carrierBody;
  Frames(1);
  EXPECT_LT(glm::length(lid.connectedAnchor - Vector3(0.5f, 0, 0)), 1e-5f) << "in the carrier's space";
  for (int frame = 0; frame < 90; ++frame) {
    carrier.GetTransform().Translate({0, 0, 2 * Time::kFixedDeltaTime});
    Frames(1);
  }
  const Vector3 hinge = carrier.GetTransform().TransformPoint({0.5f, 0, 0});
  EXPECT_LT(glm::length(lid.GetTransform().TransformPoint(lid.anchor) - hinge), 0.05f) << "carried along";
  EXPECT_LT(lid.Angle(), -30) << "and swung down under gravity";
}

TEST_F(BodyTest, ColliderParentedUnderABodyJoinsIt) {
  MakeBox("Wall", {6.5f, 0, 0}, {1, 4, 4});  // face at x = 6
  Rigidbody& ball = MakeSphere("Ball", {0, 0, 0}, 0.5f).GetEntity().AddComponent<Rigidbody>();
  ball.useGravity = false;
  // The plank covers x 1..5, so it can travel 1 unit before it meets the wall, and the ball must
  // stop at x = 1 with it.
  BoxCollider& plank = MakeBox("Plank", {3, 0, 0}, {4, 0.2f, 1}, Layers::Default);  // reaches x = 5
  Frames(1);
  EXPECT_EQ(plank.AttachedRigidbody(), nullptr);
  plank.GetEntity().SetParent(&ball.GetEntity());
  for (int frame = 0; frame < 120; ++frame) {
    ball.velocity = {2, 0, 0};
    Frames(1);
  }
  EXPECT_EQ(plank.AttachedRigidbody(), &ball);
  EXPECT_NEAR(plank.Bounds().max.x, 6, 0.06f) << "the plank's end stopped at the wall";
  EXPECT_NEAR(ball.GetTransform().Position().x, 1, 0.06f) << "holding the ball back";
}

TEST_F(BodyTest, KinematicBodyPushesADynamicOne) {
  MakeGround();
  BoxCollider& crate = MakeBox("Crate", {0, 0.5f, 3}, {1, 1, 1}, Layers::Default);
  crate.GetEntity().AddComponent<Rigidbody>();
  BoxCollider& pusher = MakeBox("Pusher", {0, 0.5f, 0}, {1, 1, 1}, Layers::Default);
  pusher.GetEntity().AddComponent<Rigidbody>().isKinematic = true;
  for (int frame = 0; frame < 120; ++frame) {
    pusher.GetTransform().Translate({0, 0, 3 * Time::kFixedDeltaTime});
    Frames(1);
  }
  EXPECT_NEAR(pusher.GetTransform().Position().z, 6, 1e-3f) << "kinematic bodies go where they are put";
  // The pusher's front ends at 6 + 0.5 = 6.5, so a crate resting against it has its centre at 7;
  // 6.4 leaves slack.
  EXPECT_GT(crate.GetTransform().Position().z, 6.4f) << "the crate was pushed ahead";
}

TEST_F(BodyTest, FieldsDriveTheSimulation) {
  // A round value: after 60 steps, one second, the speed is -10 and the fall 5. The wider
  // tolerance on the position takes up the error of stepping.
  Physics::SetGravity({0, -10, 0});
  auto makeBall = [&](const Vector3& position) -> Rigidbody& {
    return MakeSphere("Ball", position, 0.5f).GetEntity().AddComponent<Rigidbody>();
  };
  Rigidbody& falling = makeBall({0, 0, 0});
  Rigidbody& floating = makeBall({10, 0, 0});
  floating.useGravity = false;
  Rigidbody& dragged = makeBall({20, 0, 0});
  dragged.useGravity = false;
  dragged.drag = 1;
  dragged.velocity = {6, 0, 0};
  Rigidbody& spinning = makeBall({30, 0, 0});
  spinning.useGravity = false;
  spinning.angularVelocity = {0, 1, 0};
  spinning.angularDrag = 0;
  Rigidbody& locked = makeBall({40, 0, 0});
  locked.useGravity = false;
  locked.freezeRotationY = true;
  locked.angularVelocity = {0, 1, 0};

  Frames(60);
  EXPECT_NEAR(falling.velocity.y, -10, 1e-3f);
  EXPECT_NEAR(falling.GetTransform().Position().y, -5, 0.1f);
  EXPECT_EQ(floating.GetTransform().Position(), Vector3(10, 0, 0));
  // Drag takes 1/60 of the speed at each step, which leaves about 6 * 0.365 = 2.19.
  EXPECT_NEAR(dragged.velocity.x, 6 * std::pow(1 - 1.0f / 60, 60), 1e-3f);
  EXPECT_NEAR(glm::angle(spinning.GetTransform().Rotation()), 1, 0.01f);
  EXPECT_EQ(locked.angularVelocity, Vector3(0, 0, 0));
  EXPECT_EQ(locked.GetTransform().Rotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(BodyTest, TransformMovesTeleportAndKeepTheVelocity) {
  Rigidbody& ball = MakeSphere("Ball", {0, 0, 0}, 0.5f).GetEntity().AddComponent<Rigidbody>();
  ball.useGravity = false;
  ball.velocity = {6, 0, 0};
  Frames(10);
  EXPECT_NEAR(ball.GetTransform().Position().x, 1, 1e-4f);
  // Moves the body without touching its speed: the next ten steps add the same 1 unit in x from
  // the new place.
  ball.GetTransform().SetPosition({0, 0, 10});
  Frames(10);
  EXPECT_LT(glm::length(ball.GetTransform().Position() - Vector3(1, 0, 10)), 1e-4f);
}

TEST_F(BodyTest, CentreOfMass) {
  Entity& box = MakeEntity("Box", {5, 0, 0});
  box.AddComponent<BoxCollider>().center = {0, 1, 0};
  Rigidbody& rb = box.AddComponent<Rigidbody>();
  rb.useGravity = false;
  Frames(1);
  EXPECT_LT(glm::length(rb.WorldCenterOfMass() - Vector3(5, 1, 0)), 1e-5f) << "from the colliders";
  // In local space, and it replaces the value from the colliders: x becomes 5 + 1 and the y of 1
  // is gone.
  rb.centerOfMass = Vector3(1, 0, 0);
  Frames(1);
  EXPECT_LT(glm::length(rb.WorldCenterOfMass() - Vector3(6, 0, 0)), 1e-5f) << "as set";
  EXPECT_LT(glm::length(box.GetTransform().Position() - Vector3(5, 0, 0)), 1e-5f) << "the entity stays put";
}

// The same scene built in two fresh engines: every body ends bit for bit in the same place.
std::vector<Vector3> RunPileScene() {
  Log::SetConsoleEnabled(false);
  // Local to the call, so it is gone before the second run starts. Positions are copied out first,
  // as the bodies go with it.
  Engine engine;
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  Scene& scene = engine.Scenes().ActiveScene();
  scene.CreateEntity("Ground").AddComponent<BoxCollider>().size = {40, 1, 40};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    Entity& crate = scene.CreateEntity("Crate");
    // The x shift repeats after 3 crates and the z shift after 4, so no two of the 12 share the
    // same pair.
    crate.GetTransform().SetPosition({0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 4)});
    crate.GetTransform().SetEulerAngles({7.0f * i, 13.0f * i, 0});
    crate.AddComponent<BoxCollider>();
    bodies.push_back(&crate.AddComponent<Rigidbody>());
  }
  Entity& hero = scene.CreateEntity("Hero");
  hero.GetTransform().SetPosition({-4, 0.5f, 0});
  hero.AddComponent<CapsuleCollider>().center = {0, 1, 0};
  Rigidbody& rb = hero.AddComponent<Rigidbody>();
  rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
  hero.AddComponent<Driver>(Vector3(2, 0, 0.1f));
  // Goes in last, because the caller reads the hero's position with back().
  bodies.push_back(&rb);
  engine.RunFixedFrames(240);
  std::vector<Vector3> positions;
  for (Rigidbody* body : bodies) positions.push_back(body->GetTransform().Position());
  Log::SetConsoleEnabled(true);
  return positions;
}

TEST(PhysicsDeterminism, TwoHeadlessRunsEndTheSame) {
  const std::vector<Vector3> first = RunPileScene();
  const std::vector<Vector3> second = RunPileScene();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
  // Shows that the scene really ran: two runs where nothing moved would match as well.
  EXPECT_GT(first.back().x, 0) << "the hero walked into the pile";
}

}  // namespace
}  // namespace hb
