// The ammunition row and the ranged attack button's picture, on the hero of
// AttackTest with the row built as the gameplay interface builds it.

#include "AttackFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/player/PurchaseDisplays.h"
#include "game/player/WeaponAmmoIconPack.h"
#include "game/player/WeaponAmmoUI.h"

#include <cmath>
#include <vector>

namespace hb::test {
namespace {

class AmmoDisplayTest : public AttackTest {
 protected:
  // The base constructor has already built the Canvas and the attack controller that the row
  // needs. The row is declared before the icons, so it is set by the time the body copies their
  // pointers.
  AmmoDisplayTest() : row(&BuildWeaponAmmoUI(*ActiveScene().Find("Canvas"), *attack)) {
    for (const Ref<WeaponAmmoIconPack>& icon : row->weaponAmmoIcons) icons.push_back(icon.Get());
  }

  // Shown: scaled up with its picture on.
  static bool Shown(const WeaponAmmoIconPack& icon) {
    return icon.Scale() > 0 && icon.spriteRenderer->GetEntity().ActiveSelf();
  }
  const CpuTexture* AmmoPicture(int weapon) const { return attack->shopWeapons.at(weapon).AmmoSprite(); }
  void Throw() {
    // A throw needs both a finished cooldown and a target. A failed assertion here leaves only
    // this helper, and the calling test carries on.
    ASSERT_TRUE(FramesUntil([&] { return attack->timeTilNextAttack <= 0 && attack->throwTarget; }));
    ASSERT_TRUE(ui->TapButton("Canvas/RangedAttackButton"));
  }

  WeaponAmmoUI* row;
  // In the row's order, so the last one is the rightmost; the scene's components own these icons.
  std::vector<WeaponAmmoIconPack*> icons;
};

TEST_F(AmmoDisplayTest, ThreeShotsAppearAThirdOfASecondApartAndEachThrowTakesTheRightmost) {
  EXPECT_FALSE(row->GetEntity().ActiveSelf()) << "hidden until a weapon is bought";
  ASSERT_EQ(icons.size(), 3u);
  attack->AcquireThrowWeapon(1, 3);
  EXPECT_TRUE(row->GetEntity().ActiveSelf());
  EXPECT_EQ(attack->rangedAttackBtnIconImg->sprite.texture, attack->shopWeapons[1].ShopAvatar());

  // The frame each icon starts growing, its peak and where it ends.
  std::vector<long> firstFrame(3, -1);
  std::vector<float> peak(3, 0);
  const long start = Time::FrameCount();
  // The third icon starts at about 0.6 s, which leaves it a second to overshoot and settle.
  for (int frame = 0; frame < std::lround(1.6 / Time::kFixedDeltaTime); ++frame) {
    Frames(1);
    for (size_t i = 0; i < 3; ++i) {
      // -1 means not seen yet, so later frames cannot overwrite the first one.
      if (firstFrame[i] < 0 && icons[i]->Scale() > 0) firstFrame[i] = Time::FrameCount() - start;
      peak[i] = std::max(peak[i], icons[i]->Scale());
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Expected starts are 0, 0.3 and 0.6 s after the purchase.
    EXPECT_NEAR(static_cast<float>(firstFrame[i]) * Time::kFixedDeltaTime, 0.3f * static_cast<float>(i), 0.034f);
    EXPECT_NEAR(peak[i], 1 + WeaponAmmoIconPack::sizeIncrease, 0.01f);
    EXPECT_FLOAT_EQ(icons[i]->Scale(), 1);
    EXPECT_EQ(icons[i]->spriteRenderer->sprite.texture, AmmoPicture(1));
  }

  // One enemy for each shot, since a throw at nobody is not possible.
  for (const float z : {3.0f, 4.0f, 5.0f}) AddEnemy({0, 0, z});
  for (int shot = 1; shot <= 3; ++shot) {
    SCOPED_TRACE(shot);
    Throw();
    // Shot 1 empties index 2, shot 2 index 1 and shot 3 index 0.
    const size_t gone = static_cast<size_t>(3 - shot);
    EXPECT_EQ(row->ammo, 3 - shot);
    Seconds(0.25f);
    // From full size, 1 - 2 * 0.25 = 0.5; after 0.55 s in all the scale would be below zero, so
    // the icon is gone.
    EXPECT_NEAR(icons[gone]->Scale(), 0.5f, 0.04f) << "shrinking by 2 per second";
    Seconds(0.3f);
    EXPECT_FALSE(Shown(*icons[gone]));
    for (size_t i = 0; i < gone; ++i) EXPECT_TRUE(Shown(*icons[i])) << i;
  }
  row->ConsumeAmmo();
  EXPECT_EQ(row->ammo, 0) << "nothing left to take";
}

TEST_F(AmmoDisplayTest, ASecondPurchaseRestartsTheIconsWithTheNewWeapon) {
  attack->AcquireThrowWeapon(0, 3);
  Seconds(1.5f);
  AddEnemy({0, 0, 3});
  Throw();
  Seconds(1);
  ASSERT_FALSE(Shown(*icons[2]));

  attack->AcquireThrowWeapon(4, 2);
  EXPECT_EQ(attack->rangedAttackBtnIconImg->sprite.texture, attack->shopWeapons[4].ShopAvatar());
  EXPECT_EQ(row->ammo, 2);
  // Checked before another frame runs: the purchase itself resets the scales, including the icons
  // still showing from the first weapon.
  for (WeaponAmmoIconPack* icon : icons) EXPECT_FLOAT_EQ(icon->Scale(), 0) << "every icon starts again";
  Seconds(1.5f);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Shown(*icons[i])) << i;
    EXPECT_EQ(icons[i]->spriteRenderer->sprite.texture, AmmoPicture(4)) << i;
  }
  EXPECT_FALSE(Shown(*icons[2])) << "only two shots this time";
}

}  // namespace
}  // namespace hb::test
