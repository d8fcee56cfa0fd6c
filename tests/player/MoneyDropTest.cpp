/*
 * Drops money through a generator placed in the hero's scene, runs some frames, then reads the
 * generator's particle pool to see where the pieces went. The pool is looked up by prefab id, and
 * its lists hold pieces in flight as well as returned ones, so a test can count what was spawned
 * even after it has gone back. Cash is checked through the fixture's world, which records each
 * increase.
 */
#include "HeroFixture.h"

#include "game/player/MoneyDrop.h"
#include "game/player/MoneyDropGenerator.h"
#include "game/player/PlusTextWorldspace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hb {
namespace {

using test::HeroTest;

class MoneyDropTest : public HeroTest {
 protected:
  MoneyDropTest() { generator = &AddMoneyDropGenerator(ActiveScene().CreateEntity("MoneyDrops")); }

  template <typename T>
  std::vector<T*> Pooled(const std::shared_ptr<const Prefab>& prefab) {
    std::vector<T*> objects;
    // The cast below is unchecked, so T must fit the component that this prefab pools.
    for (const Ref<PoolObject>& object : generator->MoneyParticlePool().poolDict[prefab->Id()])
      objects.push_back(static_cast<T*>(object.Get()));
    return objects;
  }
  // An empty pool list also gives true, so the cash and label checks beside it are what show that
  // something was spawned.
  bool AllBack(const std::shared_ptr<const Prefab>& prefab) {
    for (PoolObject* object : Pooled<PoolObject>(prefab))
      if (object->Status == PoolObjectStatus::Active) return false;
    return true;
  }

  MoneyDropGenerator* generator = nullptr;
};

TEST_F(MoneyDropTest, MorePiecesThanAnglesUseTheAnglesAgainFromTheFirst) {
  generator->dropAngles = {0, 90};
  generator->moneyParticleCount = 5;
  generator->intervalBetweenParticles = 0;
  const Vector3 from(3, 7, 10);
  generator->DropMoney(from, 50);
  // Two frames more than there are pieces leaves room for one spawn per frame: 5 pieces, 7 frames.
  Frames(generator->moneyParticleCount + 2);

  const std::vector<MoneyDrop*> pieces = Pooled<MoneyDrop>(generator->moneyParticlePrefab);
  ASSERT_EQ(pieces.size(), 5u);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "piece " << i);
    const Vector3 at = pieces[i]->GetTransform().Position();
    const Vector3 away = Vector3(at.x - from.x, 0, at.z - from.z);
    // A zero offset would give atan2 a yaw of 0 and pass for the even pieces, so movement is
    // required first.
    ASSERT_GT(glm::length(away), 0);
    const float yaw = Math::kRad2Deg * std::atan2(away.z, away.x);  // launch angle, from +x towards +z
    EXPECT_NEAR(yaw, i % 2 == 0 ? 0 : 90, 1e-2f);
    EXPECT_GT(at.y, 0) << "thrown up from the drop height, whatever the point's own height";
  }
}

TEST_F(MoneyDropTest, OnlyTheFirstPieceShowsTheAmountAndCountsTheCashUp) {
  generator->moneyParticleCount = 6;
  generator->DropMoney(HeroPosition() + Vector3(3, 0, 2), 300);
  Frames(5 * 60);
  EXPECT_TRUE(AllBack(generator->moneyParticlePrefab)) << "every piece reached the hero";
  EXPECT_EQ(world->cashIncreases, std::vector<int>{300});
  const std::vector<PlusTextWorldspace*> labels = Pooled<PlusTextWorldspace>(generator->moneyTextPrefab);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text->text, "+300");
  EXPECT_TRUE(AllBack(generator->moneyTextPrefab)) << "the label rose and went back";

  // The earlier 300 stays in the list, so an unchanged list means that the second drop added
  // nothing.
  world->levelDesign = true;
  generator->DropMoney(HeroPosition(), 100);
  Frames(5 * 60);
  EXPECT_EQ(world->cashIncreases, std::vector<int>{300}) << "the level-design scene has no counter to raise";
  EXPECT_EQ(Pooled<PlusTextWorldspace>(generator->moneyTextPrefab).size(), 1u) << "the label is reused";
}

}  // namespace
}  // namespace hb
