/*
 * Checks which object a pool hands out: an object is built from a prefab when none is free, used
 * again once it has gone inactive, and listed under the id of its prefab. The tests take objects
 * with GetObj, send them back with Inactive, then compare pointers, status and list sizes. The
 * last test runs engine frames until a particle effect has returned itself.
 */
#include "game/core/Pool.h"
#include "game/core/PoolParticle.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

struct Dart : PoolObject {
  int activations = 0;
  // The base call keeps the normal activation of a pooled object; the counter comes on top, so an
  // object taken twice reads 2.
  void Active() override {
    PoolObject::Active();
    ++activations;
  }
};

class PoolTest : public test::EngineTest {
 protected:
  Prefab dartA{"DartA", [](Entity& root) {
                 root.GetTransform().SetPosition({1, 0, 2});
                 root.AddComponent<Dart>();
               }};
  Prefab dartB{"DartB", [](Entity& root) { root.AddComponent<Dart>(); }};
  Pool pool;
};

TEST_F(PoolTest, ReusesTheOldestInactiveObjectOfTheSamePrefab) {
  Dart* first = pool.GetObj<Dart>(&dartA);
  Dart* second = pool.GetObj<Dart>(&dartA);
  Dart* third = pool.GetObj<Dart>(&dartA);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GameObj(), &first->GetEntity());
  EXPECT_EQ(first->Transf()->Position(), Vector3(1, 0, 2)) << "made at the prefab's own placement";

  // The returns run against the order of creation: third goes back first, yet second is expected
  // next. Oldest therefore means made earliest, not returned earliest.
  third->Inactive();
  second->Inactive();
  EXPECT_FALSE(second->GetEntity().ActiveSelf());
  EXPECT_EQ(pool.GetObj<Dart>(&dartA), second) << "oldest inactive first, not the latest returned";
  EXPECT_EQ(second->Status, PoolObjectStatus::Active);
  EXPECT_TRUE(second->GetEntity().ActiveSelf());
  EXPECT_EQ(second->activations, 2);

  first->Inactive();
  EXPECT_EQ(pool.GetObj<Dart>(&dartA), first);
  // Five takes have made three objects, and the list holds those in use as well as the inactive
  // one.
  EXPECT_EQ(pool.poolDict[dartA.Id()].size(), 3u);
}

TEST_F(PoolTest, PrefabsKeepSeparateLists) {
  Dart* a = pool.GetObj<Dart>(&dartA);
  a->Inactive();
  Dart* b = pool.GetObj<Dart>(&dartB);
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.poolDict[dartA.Id()].size(), 1u);
  EXPECT_EQ(pool.poolDict[dartB.Id()].size(), 1u);
}

TEST_F(PoolTest, AbsentOrWrongPrefabGivesNothing) {
  LogCapture log;
  EXPECT_EQ(pool.GetObj<Dart>(nullptr), nullptr);
  // A null prefab must not leave an empty list behind either.
  EXPECT_TRUE(pool.poolDict.empty());
  Prefab empty("Empty", [](Entity&) {});
  EXPECT_EQ(pool.GetObj<Dart>(&empty), nullptr);
  EXPECT_TRUE(log.Contains("prefab 'Empty' has no component"));
}

TEST_F(PoolTest, ParentedTakeKeepsWorldPosition) {
  Entity& holder = ActiveScene().CreateEntity("holder");
  holder.GetTransform().SetPosition({5, 5, 5});
  Dart* dart = pool.GetObj<Dart>(&dartA, &holder.GetTransform());
  EXPECT_EQ(dart->GetTransform().Parent(), &holder.GetTransform());
  // The holder stands at (5, 5, 5), so keeping the prefab's placement as a local position would
  // give (6, 5, 7) instead.
  EXPECT_EQ(dart->GetTransform().Position(), Vector3(1, 0, 2));
}

TEST_F(PoolTest, ParticleReturnsItselfAfterItsOwnDisappearTime) {
  Prefab spark("Spark", [](Entity& root) {
    PoolParticle& particle = root.AddComponent<PoolParticle>();
    particle.disappearTime = 1;
    ParticleSystem& emitter = root.GetScene().CreateEntity("Burst", &root).AddComponent<ParticleSystem>();
    // With playOnAwake off, the emitter can be seen idle before Play and running after it.
    emitter.playOnAwake = false;
    emitter.bursts = {{0, 12}};
    particle.particleSystems.emplace_back(&emitter);
  });
  PoolParticle* p1 = pool.GetObj<PoolParticle>(&spark);
  EXPECT_FALSE(p1->particleSystems[0]->IsPlaying());
  p1->Play({0, 1, 0});
  EXPECT_TRUE(p1->particleSystems[0]->IsPlaying()) << "Play starts the effect's emitters";
  // p1 starts at frame 0 and p2 at frame 30. A disappearTime of 1 lasts about 60 frames, so p1 is
  // back by frame 60 and p2 by frame 90.
  Frames(30);
  PoolParticle* p2 = pool.GetObj<PoolParticle>(&spark);
  ASSERT_NE(p1, p2) << "the first is still out";
  p2->Play({3, 1, 0});
  EXPECT_EQ(p2->GetTransform().Position(), Vector3(3, 1, 0));
  Frames(30);
  EXPECT_EQ(p1->Status, PoolObjectStatus::Inactive);
  EXPECT_EQ(p2->Status, PoolObjectStatus::Active);
  Frames(30);
  EXPECT_EQ(p2->Status, PoolObjectStatus::Inactive);
  EXPECT_EQ(pool.GetObj<PoolParticle>(&spark), p1);
}

}  // namespace
}  // namespace hb
