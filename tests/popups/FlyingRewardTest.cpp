/*
 * Launches reward coins from one rectangle to another and checks when they arrive, where they land
 * and how the pool recycles them. Coins come from the generator, either as a timed sequence
 * through IPlayCashAnim or singly through Generate, and each landing runs the arrival callback. A
 * landed coin goes inactive but stays in the pool's list, so the list size tells how many coins
 * were created, not how many fly. Frames must run between launch and check, since routines and
 * flights advance only with them.
 */
#include "PopupTestSupport.h"

#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/popups/PopupPrefabs.h"
#include "game/ui/FlyingResource.h"
#include "game/ui/FlyingResourceGenerator.h"
#include "game/ui/PopupKit.h"

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

namespace hb::test {
namespace {

class FlyingRewardTest : public PopupTest {
 protected:
  FlyingRewardTest()
      : generator(BuildFlyingResourceGenerator(*canvas)),
        from(PopupKit::AddRect(*canvas, "From", {0.5f, 0.5f}, {-300, -500}, {200, 100})),
        to(PopupKit::AddRect(*canvas, "To", {1, 1}, {-100, -100}, {80, 80})) {
    // The scatter and the random directions draw on the shared generator; a fixed seed makes a run
    // repeatable.
    Random::Seed(7);
  }

  std::vector<FlyingResource*> Coins() const {
    std::vector<FlyingResource*> coins;
    for (const auto& [id, list] : generator.Pool().poolDict)
      for (const Ref<PoolObject>& ref : list) coins.push_back(static_cast<FlyingResource*>(ref.Get()));
    return coins;
  }
  // Launches one coin of `prefab` and returns where it landed.
  Vector2 FlyOne(const Prefab& prefab) {
    // The callback writes to this local, so the loop waits for the landing before returning. The
    // 200 frames are about 3.3 s, more than the two seconds of a burst flight.
    int arrivals = 0;
    generator.Generate(&prefab, from, to, [&] { ++arrivals; });
    const FlyingResource* coin = Coins().back();
    for (int frame = 0; frame < 200 && arrivals == 0; ++frame) Frames(1);
    EXPECT_EQ(arrivals, 1);
    // Read after the landing, so the coin must keep its last position when it goes back to the
    // pool.
    return coin->rect->Position();
  }

  FlyingResourceGenerator& generator;
  RectTransform& from;
  RectTransform& to;
};

TEST_F(FlyingRewardTest, CallbackFiresAfterTheLaunchesWhileCoinsStillFly) {
  int arrivals = 0;
  double calledAt = -1;
  const double start = Time::GameTime();
  generator.StartRoutine(generator.IPlayCashAnim(
      10, &from, &to, 0, 0, [&] { ++arrivals; }, [&] { calledAt = Time::GameTime() - start; }));
  Seconds(1.2);
  // One frame for the first wait, ten waits of 0.1 s, one frame for the last.
  EXPECT_NEAR(calledAt, 1.0, 2.5 * Time::kFixedDeltaTime);
  EXPECT_EQ(arrivals, 0);  // a burst coin takes two seconds
  Seconds(2);
  EXPECT_EQ(arrivals, 10);
}

TEST_F(FlyingRewardTest, CoinsReturnToThePoolAndAreReused) {
  int arrivals = 0;
  generator.StartRoutine(generator.IPlayCashAnim(
      5, &from, &to, 0, 0, [&] { ++arrivals; }, nullptr));
  // Launches are 0.1 s apart, at about 0, 0.1 and 0.2 s, so three of the five coins are out after
  // 0.25 s.
  Seconds(0.25);
  EXPECT_EQ(Coins().size(), 3u);
  for (FlyingResource* coin : Coins()) {
    EXPECT_EQ(coin->Status, PoolObjectStatus::Active);
    EXPECT_EQ(coin->GetTransform().Parent(), generator.transf);
  }
  Seconds(3);
  ASSERT_EQ(arrivals, 5);
  ASSERT_EQ(Coins().size(), 5u);
  for (FlyingResource* coin : Coins()) {
    EXPECT_EQ(coin->Status, PoolObjectStatus::Inactive);
    EXPECT_FALSE(coin->GetEntity().ActiveSelf());
  }
  // A second sequence takes the same five coins again.
  generator.StartRoutine(generator.IPlayCashAnim(
      5, &from, &to, 0, 0, [&] { ++arrivals; }, nullptr));
  Seconds(3);
  EXPECT_EQ(arrivals, 10);
  EXPECT_EQ(Coins().size(), 5u);
}

TEST_F(FlyingRewardTest, DirectCoinsScatterAroundTheTargetBurstCoinsLandOnIt) {
  const Prefab direct("Direct", [](Entity& root) {
    RectTransform& rect = root.AddComponent<RectTransform>();
    FlyingResource& coin = root.AddComponent<FlyingResource>();
    coin.rect = &rect;
    coin.radius = 60;
  });
  for (int i = 0; i < 4; ++i) {
    const float miss = glm::length(FlyOne(direct) - to.Position());
    EXPECT_GT(miss, 0);
    // The miss is bounded by the radius of 60; the extra 0.001 absorbs float rounding.
    EXPECT_LE(miss, 60.001f);
  }
  const Prefab burst("Burst", [](Entity& root) {
    RectTransform& rect = root.AddComponent<RectTransform>();
    FlyingResource& coin = root.AddComponent<FlyingResource>();
    coin.rect = &rect;
    coin.radius = 60;
    coin.disperseAtStart = true;
    coin.finalScale = 0.5f;
  });
  for (int i = 0; i < 4; ++i) {
    const Vector2 landed = FlyOne(burst);
    EXPECT_FLOAT_EQ(landed.x, to.Position().x);
    EXPECT_FLOAT_EQ(landed.y, to.Position().y);
  }
  // It shrinks on the way and starts its next flight at full size.
  const FlyingResource* last = Coins().back();
  EXPECT_NEAR(last->GetTransform().LocalScale().x, 0.5f, 0.01f);
  // The only pooled burst coin is free again, so this launch reuses it, and the scale must be back
  // at 1 before a frame runs. A null callback is accepted.
  generator.Generate(&burst, from, to, nullptr);
  EXPECT_FLOAT_EQ(last->GetTransform().LocalScale().x, 1);
}

TEST_F(FlyingRewardTest, EasingAndDirections) {
  EXPECT_FLOAT_EQ(FlyingResource::Easing(0), 0);
  // This is the value of a cubic ease-out: 1 - (1 - 0.5)^3 = 1 - 0.125 = 0.875.
  EXPECT_FLOAT_EQ(FlyingResource::Easing(0.5f), 0.875f);
  EXPECT_FLOAT_EQ(FlyingResource::Easing(1), 1);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(glm::length(FlyingResource::GetRandomDir()), 1, 1e-5);
}

}  // namespace
}  // namespace hb::test
