/*
 * Fires single bullets from the security pool and checks how far they fly, what stops them and
 * when they hurt the hero. Each test shoots along +z and steps frames until the bullet is back in
 * its pool or a limit is reached, then looks at the farthest z and at the effects or damage left
 * behind. As bullets and impacts are pooled, the tests with several cases let them finish before
 * the next case begins.
 */
#include "ConeFixture.h"

#include "engine/physics/Physics.h"
#include "game/core/Layers.h"
#include "game/core/PoolParticle.h"
#include "game/player/Projectile.h"
#include "game/security/SecurityPrefabs.h"

#include <algorithm>

namespace hb::test {
namespace {

// Bullets of the watchers' prefab (18 units per second, 12 units far, 0.3 a
// frame) fired from (0, 1, 0) along +z.
class ProjectileTest : public WatcherTest {
 protected:
  ProjectileTest() : prefabs(MakeSecurityPrefabs(SecurityTuning())) {}

  Projectile& Shoot(bool enemySide = true) {
    Projectile* bullet =
        manager->SecurityPool().GetObj<Projectile>(prefabs.bullet.get(), manager->ProjectileParentTransf());
    bullet->Fire({0, 1, 0}, Math::kPi / 2, enemySide);  // angle from +x towards +z: straight along +z
    return *bullet;
  }
  bool Flying(const Projectile& bullet) const { return bullet.Status == PoolObjectStatus::Active; }
  // Frames until the bullet is back in its pool (at most `limit`); its
  // farthest z on the way.
  float FlyOut(const Projectile& bullet, int limit) {
    float farthest = bullet.GetTransform().Position().z;
    // The limit ends the loop for a bullet that is still flying, so the caller can tell "stopped"
    // from "flew on" by asking Flying afterwards.
    for (int frame = 0; frame < limit && Flying(bullet); ++frame) {
      Frames(1);
      farthest = std::max(farthest, bullet.GetTransform().Position().z);
    }
    return farthest;
  }
  int ImpactsInUse() {
    int count = 0;
    // The pool's list also keeps effects that have finished, so the status decides and not the
    // length of the list.
    for (const Ref<PoolObject>& effect : manager->SecurityPool().poolDict[prefabs.bulletImpact->Id()])
      if (effect && effect->Status == PoolObjectStatus::Active) ++count;
    return count;
  }

  SecurityPrefabs prefabs;
};

TEST_F(ProjectileTest, FliesItsDistanceThenGoesBackToThePool) {
  Projectile& bullet = Shoot();
  // At 0.3 a frame, 12 units take 40 frames, so a limit of 60 leaves enough room for the return to
  // the pool.
  const float farthest = FlyOut(bullet, 60);
  EXPECT_FALSE(Flying(bullet));
  EXPECT_GE(farthest, 12 - 1e-3f);
  EXPECT_LE(farthest, 12 + 0.3f + 1e-3f) << "at most one frame's distance beyond maxDistance";
  EXPECT_FALSE(bullet.GetEntity().ActiveSelf());

  Projectile& again = Shoot();
  EXPECT_EQ(&again, &bullet) << "the pool hands the same bullet out again";
  EXPECT_TRUE(Flying(again));
  EXPECT_NEAR(again.GetTransform().Position().z, 0.3f, 1e-3f) << "the first frame already moves it";
}

TEST_F(ProjectileTest, OnlyCollidersTaggedObstacleStopIt) {
  struct Case {
    const char* tag;
    int layer;
    bool stops;
  };
  for (const Case& c : {Case{"Obstacle", Layers::Obstacle, true}, Case{"Untagged", Layers::Obstacle, false},
                        Case{"Obstacle", Layers::Default, true}}) {
    SCOPED_TRACE(std::string(c.tag) + " on layer " + std::to_string(c.layer));
    // Thin enough to fall between two frames' positions: the sweep must find it.
    Entity& wall = MakeBox({0, 1, 3.15f}, {4, 2.5f, 0.1f}, c.tag, c.layer);
    Physics::SyncTransforms();
    Projectile& bullet = Shoot(false);
    const float farthest = FlyOut(bullet, 20);
    if (c.stops) {
      EXPECT_FALSE(Flying(bullet));
      EXPECT_LT(farthest, 3.2f + 0.3f + 0.1f) << "stopped at the wall";
      EXPECT_EQ(ImpactsInUse(), 1) << "an impact where it stopped";
    } else {
      EXPECT_TRUE(Flying(bullet));
      // Twenty frames carry a bullet that nothing stops to about 6, beyond the wall but well short
      // of its 12 units, so it must still be flying.
      EXPECT_GT(farthest, 5.5f);
      EXPECT_EQ(ImpactsInUse(), 0);
    }
    // The wall goes first, so that it cannot stop the next case's bullet.
    DestroyImmediate(wall);
    Frames(60);  // the bullet and the impact are done
  }
}

TEST_F(ProjectileTest, AnEnemyBulletShootsTheHeroOnlyInAStage) {
  struct Case {
    const char* name;
    MovementProtocol protocol;
    bool levelDesign;
    bool enemySide;
    bool dead;
    bool shot;
  };
  const Case cases[] = {
      {"in a stage", MovementProtocol::InStage, false, true, false, true},
      {"on a bridge: passes through him", MovementProtocol::InBridge, false, true, false, false},
      {"on a bridge in level-design mode", MovementProtocol::InBridge, true, true, false, true},
      {"the hero's own side", MovementProtocol::InStage, false, false, false, false},
      {"a dead hero", MovementProtocol::InStage, false, true, true, false},
  };
  hero->invincible = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flow->protocol = c.protocol;
    flow->levelDesign = c.levelDesign;
    hero->IsDead = c.dead;
    // Set anew for each case, as the case before may have used it up; a count of 0 afterwards is
    // the sign of a hit.
    hero->SetBulletBlockCount(1);  // the armour takes the shot, so the hero stays up
    PlaceHero({0, 0, 4});
    Projectile& bullet = Shoot(c.enemySide);
    // Twenty frames reach past the hero at z = 4 but not to the end of the flight, so a bullet no
    // longer flying must have hit him.
    const float farthest = FlyOut(bullet, 20);
    EXPECT_EQ(hero->BulletBlockCount(), c.shot ? 0 : 1);
    EXPECT_EQ(Flying(bullet), !c.shot);
    if (!c.shot) {
      EXPECT_GT(farthest, 5) << "flies on past him";
    }
    // Sends a bullet that missed back to the pool before the next case changes the protocol and
    // the hero.
    FlyOut(bullet, 60);
  }
}

TEST_F(ProjectileTest, AShotWithoutArmourKillsTheHero) {
  PlaceHero({0, 0, 4});
  Projectile& bullet = Shoot();
  FlyOut(bullet, 20);
  EXPECT_TRUE(hero->IsDead);
  // Counted once for the one death.
  EXPECT_EQ(flow->playerDeadCount, 1);
  EXPECT_FALSE(Flying(bullet));
}

}  // namespace
}  // namespace hb::test
