#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"

namespace hb {
namespace {

using test::ContactJournal;
using test::Journal;
using test::PhysicsTest;

// Moves its entity at a fixed velocity, the way pooled projectiles fly.
class Mover : public Component {
 public:
  explicit Mover(Vector3 velocity) : velocity_(velocity) {}
  void Update() override { GetTransform().Translate(velocity_ * Time::DeltaTime()); }

 private:
  Vector3 velocity_;
};

// Deactivates its entity on touching an "Obstacle", as a bullet returns to its pool.
class ReturnsOnObstacle : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (other.GetEntity().CompareTag("Obstacle")) GetEntity().SetActive(false);
  }
};

struct JournalHolder {
  Journal journal;
};
class TriggerTest : public JournalHolder, public PhysicsTest {
 protected:
  Entity& Listening(Collider& collider) {
    collider.GetEntity().AddComponent<ContactJournal>(journal);
    return collider.GetEntity();
  }
  SphereCollider& MakeBullet(const Vector3& position, const Vector3& velocity, bool continuous) {
    SphereCollider& bullet = MakeSphere("Bullet", position, 0.1f, Layers::Projectile);
    bullet.isTrigger = true;
    Rigidbody& rb = bullet.GetEntity().AddComponent<Rigidbody>();
    rb.isKinematic = true;
    rb.continuousCollision = continuous;
    bullet.GetEntity().AddComponent<Mover>(velocity);
    Listening(bullet);
    return bullet;
  }
};

TEST_F(TriggerTest, BulletEntersAndLeavesAWallBothSidesHear) {
  BoxCollider& wall = MakeBox("Wall", {0, 0, 5}, {4, 2, 1});
  wall.GetEntity().SetTag("Obstacle");
  Listening(wall);
  SphereCollider& bullet = MakeBullet({0, 0, 0}, {0, 0, 6}, false);  // 0.1 a frame
  float enteredAt = -1;
  for (int frame = 0; frame < 80 && enteredAt < 0; ++frame) {
    Frames(1);
    if (!journal.empty()) enteredAt = bullet.GetTransform().Position().z;
  }
  // Touching starts at z = 4.4. Read after the frame, the bullet has flown on
  // one more frame since the step that saw it.
  EXPECT_GE(enteredAt, 4.5f - 1e-3f);
  EXPECT_LE(enteredAt, 4.6f + 1e-3f);
  EXPECT_EQ(journal, (Journal{"Wall enter Bullet", "Bullet enter Wall"}));
  Frames(20);
  EXPECT_EQ(journal, (Journal{"Wall enter Bullet", "Bullet enter Wall", "Wall exit Bullet", "Bullet exit Wall"}));
}

TEST_F(TriggerTest, FastBulletIsCaughtByAThinWallOnlyWhenContinuous) {
  for (const bool continuous : {true, false}) {
    journal.clear();
    Listening(MakeBox("Wall", {0, 0, 5}, {4, 2, 0.2f}));
    MakeBullet({0, 0, 0}, {0, 0, 90}, continuous);  // 1.5 a frame: never inside the wall at a step
    Frames(10);
    const Journal caught{"Wall enter Bullet", "Bullet enter Wall", "Wall exit Bullet", "Bullet exit Wall"};
    EXPECT_EQ(journal, continuous ? caught : Journal{}) << "continuous " << continuous;
    ActiveScene().DestroyAll();
    Frames(1);
  }
}

// Events of one step in a fixed order; re-enabling renumbers a collider, so
// these cases compare the set.
Journal Sorted(Journal journal) {
  std::sort(journal.begin(), journal.end());
  return journal;
}

TEST_F(TriggerTest, DeactivatedOrDisabledVolumeEndsItsContactsAtTheNextStep) {
  BoxCollider& bush = MakeBox("Bush", {0, 0, 0}, {2, 2, 2}, Layers::Bush);
  bush.isTrigger = true;
  Listening(bush);
  Listening(MakeSphere("Hero", {0.5f, 0, 0}, 0.5f, Layers::Player));
  Frames(1);
  const Journal entered{"Bush enter Hero", "Hero enter Bush"};
  const Journal left{"Bush exit Hero", "Hero exit Bush"};
  EXPECT_EQ(Sorted(journal), entered);

  journal.clear();
  bush.GetEntity().SetActive(false);
  EXPECT_TRUE(journal.empty()) << "exits wait for the next step";
  Frames(1);
  EXPECT_EQ(Sorted(journal), left) << "both sides hear it, the inactive one too";
  Frames(3);
  EXPECT_EQ(Sorted(journal), left) << "once";

  journal.clear();
  bush.GetEntity().SetActive(true);
  Frames(1);
  EXPECT_EQ(Sorted(journal), entered);

  journal.clear();
  bush.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Sorted(journal), left);
  bush.SetEnabled(true);
  Frames(1);
  journal.clear();

  DestroyImmediate(bush.GetEntity());
  Frames(2);
  EXPECT_TRUE(journal.empty()) << "a destroyed partner counts as absent";
}

TEST_F(TriggerTest, StaticPairsFollowEitherSideMoving) {
  BoxCollider& bush = MakeBox("Bush", {0, 0, 0}, {2, 2, 2}, Layers::Bush);
  bush.isTrigger = true;
  Listening(bush);
  BoxCollider& wall = MakeBox("Wall", {1.5f, 0, 0}, {2, 2, 2});
  Frames(3);
  EXPECT_EQ(journal, Journal{"Bush enter Wall"});
  wall.GetTransform().SetPosition({4, 0, 0});  // the untouched trigger must notice
  Frames(3);
  EXPECT_EQ(journal, (Journal{"Bush enter Wall", "Bush exit Wall"}));
  wall.size = {6, 2, 2};  // grows back into the bush
  Frames(3);
  EXPECT_EQ(journal, (Journal{"Bush enter Wall", "Bush exit Wall", "Bush enter Wall"}));
}

// Only moved colliders are tested each step: a still trigger's contact with a
// still wall lasts while something else passes through it, and the passer,
// a trigger or not, enters and leaves once.
TEST_F(TriggerTest, AStillPairLastsWhileAMovingColliderPassesThrough) {
  for (const bool passerIsTrigger : {false, true}) {
    SCOPED_TRACE(passerIsTrigger ? "a trigger passes" : "a solid passes");
    journal.clear();
    BoxCollider& bush = MakeBox("Bush", {0, 0, 0}, {2, 2, 2}, Layers::Bush);
    bush.isTrigger = true;
    Listening(bush);
    BoxCollider& wall = MakeBox("Wall", {1.5f, 0, 0}, {2, 2, 2});
    SphereCollider& passer = MakeSphere("Passer", {0, 0, -4}, 0.3f);
    passer.isTrigger = passerIsTrigger;
    passer.GetEntity().AddComponent<Mover>(Vector3(0, 0, 3));
    Frames(3 * 60);  // crosses the bush from z = -4 to 5
    EXPECT_EQ(journal, (Journal{"Bush enter Wall", "Bush enter Passer", "Bush exit Passer"}));
    for (Collider* c : std::initializer_list<Collider*>{&bush, &wall, &passer}) ActiveScene().Destroy(c->GetEntity());
    Frames(1);
  }
}

TEST_F(TriggerTest, HandlerLeavingTheWorldCancelsItsOtherNewContacts) {
  BoxCollider& wall = MakeBox("Wall", {0, 0, 0}, {2, 2, 2});
  wall.GetEntity().SetTag("Obstacle");
  Listening(wall);
  Listening(MakeBox("Hero", {1.5f, 0, 0}, {2, 2, 2}, Layers::Player));
  SphereCollider& bullet = MakeSphere("Bullet", {1, 0, 0}, 0.2f, Layers::Projectile);  // touches both
  bullet.isTrigger = true;
  Listening(bullet);
  bullet.GetEntity().AddComponent<ReturnsOnObstacle>();
  Frames(1);
  EXPECT_EQ(journal, (Journal{"Wall enter Bullet", "Bullet enter Wall"}));
  EXPECT_FALSE(bullet.GetEntity().ActiveSelf());
  Frames(1);
  EXPECT_EQ(journal, (Journal{"Wall enter Bullet", "Bullet enter Wall", "Wall exit Bullet", "Bullet exit Wall"}))
      << "the hero never heard of the bullet";
}

TEST_F(TriggerTest, ColliderOnABodyIgnoresItsBodyAndTheBodyEntityHears) {
  BoxCollider& bush = MakeBox("Bush", {0, 0, 2.8f}, {1, 1, 1}, Layers::Bush);
  bush.isTrigger = true;
  Listening(bush);
  Entity& hero = MakeEntity("Hero", {0, 0, 0}, Layers::Player);
  hero.AddComponent<Rigidbody>().isKinematic = true;
  hero.AddComponent<CapsuleCollider>();
  hero.AddComponent<ContactJournal>(journal);
  Entity& sense = MakeEntity("Sense", {0, 0, 2}, Layers::Player, &hero);
  SphereCollider& senseVolume = sense.AddComponent<SphereCollider>();
  senseVolume.isTrigger = true;
  Listening(senseVolume);
  // A second journal on the sense entity that is disabled hears nothing.
  Journal muted;
  sense.AddComponent<ContactJournal>(muted).SetEnabled(false);

  Frames(2);
  EXPECT_EQ(senseVolume.AttachedRigidbody(), hero.GetComponent<Rigidbody>());
  EXPECT_EQ(journal, (Journal{"Bush enter Sense", "Sense enter Bush", "Hero enter Bush"}));
  EXPECT_TRUE(muted.empty());
}

}  // namespace
}  // namespace hb
