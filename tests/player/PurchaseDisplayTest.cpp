// The skill badges and the records behind them, in a small scene: an
// interface system on a 1080 x 1920 screen, a canvas and the skill row as the
// gameplay interface builds it.

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameEvents.h"
#include "game/player/PlayerSkillUI.h"
#include "game/player/PlayerSkillUIPanel.h"
#include "game/player/PurchaseDisplays.h"
#include "game/player/ShopSkill.h"
#include "game/player/ShopWeapon.h"
#include "game/prefabs/WeaponModels.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace hb::test {
namespace {

constexpr float kDt = Time::kFixedDeltaTime;

// Alpha is the fourth byte of each RGBA pixel, hence the start at 3 and the step of 4. A picture
// without pixels gives false.
bool HasOpaquePixels(const CpuTexture& picture) {
  const std::vector<uint8_t>& rgba = picture.Pixels();
  for (size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] == 255) return true;
  return false;
}

// Drives a panel built from its prefab by direct calls and by notices. Changes to the list of
// badges are immediate, while scale, colour and sliding take frames, so the tests check the list
// at once and the looks after time has passed.
class SkillBadgeTest : public EngineTest {
 protected:
  SkillBadgeTest() {
    Screen::SetSize(1080, 1920);
    engine.AddSystem(std::make_unique<UiSystem>());
    Entity& canvas = ActiveScene().CreateEntity("Canvas");
    canvas.AddComponent<Canvas>();
    panel = &BuildPlayerSkillUIPanel(canvas, *prefab);
    Frames(1);
  }
  // The screen size is global and would otherwise carry over into later tests.
  ~SkillBadgeTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Skills index the records directly, which holds because record i describes skill i. The first
  // test checks this for the authored records.
  const ShopSkill& Record(Skill skill) const { return panel->shopSkills.at(static_cast<size_t>(skill)); }
  PlayerSkillUI& Badge(size_t slot) const { return *panel->playerSkillUIs.at(slot); }
  static float X(const PlayerSkillUI& badge) { return badge.GetComponent<RectTransform>()->anchoredPosition.x; }
  // Slots are evenly spaced, so slot 2 lies at startX + 2 * dX.
  float Slot(int index) const { return panel->startX + panel->dX * static_cast<float>(index); }
  // Rounded to the nearest frame, because truncation would lose one whenever the division came out
  // just below a whole number.
  void Seconds(float seconds) { Frames(std::lround(seconds / kDt)); }

  // Initialised before the constructor body, which dereferences it to build the panel.
  std::unique_ptr<Prefab> prefab = MakePlayerSkillUIPrefab();
  PlayerSkillUIPanel* panel = nullptr;
};

TEST_F(SkillBadgeTest, EverySkillAndWeaponHasOneRecordInOrderWithItsOwnPicture) {
  const std::vector<ShopSkill> skills = AuthoredShopSkills();
  const std::vector<ShopWeapon> weapons = AuthoredShopWeapons();
  ASSERT_EQ(skills.size(), 5u);
  ASSERT_EQ(weapons.size(), kThrowWeaponNames.size());
  // Each entry pairs a name for failure messages with a picture: one per skill and two per weapon,
  // the weapon itself and its ammunition.
  std::vector<std::pair<std::string, const CpuTexture*>> pictures;
  for (size_t i = 0; i < skills.size(); ++i) {
    SCOPED_TRACE(skills[i].NameString());
    EXPECT_EQ(skills[i].SkillName(), static_cast<Skill>(i));
    EXPECT_FALSE(skills[i].NameString().empty());
    EXPECT_FALSE(skills[i].DescriptionStr1().empty());
    EXPECT_FALSE(skills[i].DescriptionStr2().empty());
    EXPECT_GT(skills[i].DescriptionTextSize1(), 0);
    pictures.emplace_back(skills[i].NameString(), skills[i].ShopAvatar());
  }
  for (size_t i = 0; i < weapons.size(); ++i) {
    EXPECT_EQ(weapons[i].WeaponIndex(), static_cast<int32_t>(i));
    pictures.emplace_back(std::string(kThrowWeaponNames[i]), weapons[i].ShopAvatar());
    pictures.emplace_back(std::string(kThrowWeaponNames[i]) + " ammo", weapons[i].AmmoSprite());
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(pictures[i].first);
    ASSERT_NE(pictures[i].second, nullptr);
    // Handing a record's picture out paints nothing: only drawing or reading it does.
    EXPECT_TRUE(pictures[i].second->rgba.empty());
    // This read paints the picture, so the emptiness check has to come first. Two entries sharing
    // one texture would already fail there, as the second would find it painted.
    EXPECT_TRUE(HasOpaquePixels(*pictures[i].second));
    EXPECT_EQ(pictures[i].second->Pixels().size(),
              static_cast<size_t>(pictures[i].second->width) * pictures[i].second->height * 4);
    // Comparing with the earlier pictures is enough to cover each pair once.
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(pictures[i].second->Pixels(), pictures[j].second->Pixels()) << pictures[j].first;
  }
}

TEST_F(SkillBadgeTest, ABadgePopsUpThenSwellsOnceAndDisappearsFromItsScale) {
  panel->AddSkill(Record(Skill::Revive));
  PlayerSkillUI& badge = Badge(0);
  EXPECT_EQ(badge.avatarImg->sprite.texture, Record(Skill::Revive).ShopAvatar());
  EXPECT_FLOAT_EQ(X(badge), Slot(0)) << "placed at once";
  EXPECT_FLOAT_EQ(badge.CurrentScale(), 0);
  // The scale grows by animSpeed per second, so going from 0 to 1 takes 1 / animSpeed and half
  // that time gives 0.5.
  const float popUp = 1 / badge.animSpeed;
  Seconds(popUp / 2);
  EXPECT_NEAR(badge.CurrentScale(), 0.5f, 0.05f);
  // The swell: pi / (animSpeed / highlightSizeIncrease) seconds, peaking at 1 + highlightSizeIncrease.
  const float swell = std::numbers::pi_v<float> * badge.highlightSizeIncrease / badge.animSpeed;
  float peak = 0;
  // Covers the second half of the pop-up and then the whole swell, sampled frame by frame because
  // the peak is passed in a moment.
  for (int frame = 0; frame < std::lround((popUp / 2 + swell) / kDt); ++frame) {
    Frames(1);
    peak = std::max(peak, badge.CurrentScale());
  }
  EXPECT_NEAR(peak, 1 + badge.highlightSizeIncrease, 0.01f);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(badge.CurrentScale(), 1) << "the swell ends back at full size";

  // A scale below 1 shows that the shrinking starts from the current scale and does not jump back
  // to full size first.
  badge.SetScale(0.8f);
  badge.Disappear();
  Seconds(0.4f / badge.animSpeed);
  EXPECT_NEAR(badge.CurrentScale(), 0.4f, 0.03f) << "from 0.8 to 0 over 0.8 / animSpeed";
  // The remaining 0.4 takes the same time again, and two more frames allow for rounding and for
  // the badge to switch itself off.
  Seconds(0.4f / badge.animSpeed + 2 * kDt);
  EXPECT_FALSE(badge.GetEntity().ActiveSelf());
}

TEST_F(SkillBadgeTest, RemovingTheFirstOfThreeSlidesTheOthersLeftAtMoveSpeed) {
  for (const Skill skill : {Skill::Invisibility, Skill::MoneyX3, Skill::HermesSandals}) panel->AddSkill(Record(skill));
  // Lets the badges finish popping up and come to rest in their slots before the slide is
  // measured.
  Seconds(1);
  // Taken before the removal, since the same badges answer to slots 0 and 1 afterwards.
  PlayerSkillUI& second = Badge(1);
  PlayerSkillUI& third = Badge(2);
  panel->RemoveSkill(Skill::Invisibility);
  ASSERT_EQ(panel->playerSkillUIs.size(), 2u);
  EXPECT_EQ(&Badge(0), &second);
  EXPECT_EQ(second.Index(), 0);
  EXPECT_EQ(third.Index(), 1);
  const float step = second.moveSpeed * kDt;
  // The cast keeps whole steps, so less than one step remains for the frame after the loop. With
  // dX 100 and a step of 7, 14 frames cover 98 and the last one must stop after 2 instead of
  // overshooting.
  const int slideFrames = static_cast<int>(panel->dX / step);
  for (int frame = 1; frame <= slideFrames; ++frame) {
    Frames(1);
    SCOPED_TRACE(frame);
    ASSERT_NEAR(X(second), Slot(1) - step * static_cast<float>(frame), 0.01f);
    ASSERT_NEAR(X(third), Slot(2) - step * static_cast<float>(frame), 0.01f);
  }
  Frames(1);
  EXPECT_FLOAT_EQ(X(second), Slot(0)) << "the last step lands on the slot";
  EXPECT_FLOAT_EQ(X(third), Slot(1));
  // More frames must not carry a badge past the slot it has reached.
  Frames(5);
  EXPECT_FLOAT_EQ(X(second), Slot(0));
}

TEST_F(SkillBadgeTest, OnlyArmourBadgesDimAndOneRemovalTakesBothNeighbours) {
  for (const Skill skill : {Skill::Armor, Skill::Armor, Skill::Revive}) panel->AddSkill(Record(skill));
  PlayerSkillUI& revive = Badge(2);
  // The pointers are kept because the panel drops these badges from its list on removal, while
  // their entities go on shrinking for a while.
  std::vector<PlayerSkillUI*> armour{&Badge(0), &Badge(1)};
  panel->DimArmorSkillUI();
  Seconds(1 / revive.animSpeed / 2);
  // Alpha fades from 255 to 100, a drop of 155, so halfway it stands at 177.5 / 255, about 0.696.
  EXPECT_NEAR(armour[0]->avatarImg->color.w, (255 - 155 / 2.0f) / 255, 0.02f) << "a linear fade";
  Seconds(1 / revive.animSpeed / 2 + kDt);
  for (PlayerSkillUI* badge : armour) {
    EXPECT_EQ(Vector3(badge->avatarImg->color), Vector3(1)) << "white";
    EXPECT_NEAR(badge->avatarImg->color.w, 100 / 255.0f, 1e-5f);
  }
  EXPECT_TRUE(revive.avatarImg->color == Vector4(1)) << "not armour: not dimmed";

  // One call takes both armour badges, so the last badge goes from index 2 straight to 0 and
  // slides across two slots.
  panel->RemoveSkill(Skill::Armor);
  ASSERT_EQ(panel->playerSkillUIs.size(), 1u);
  EXPECT_EQ(&Badge(0), &revive);
  EXPECT_EQ(revive.Index(), 0);
  Seconds(1);
  for (PlayerSkillUI* badge : armour) EXPECT_FALSE(badge->GetEntity().ActiveSelf());
  EXPECT_FLOAT_EQ(X(revive), Slot(0));
}

TEST_F(SkillBadgeTest, TheSkillNoticesDriveThePanel) {
  Publish(*panel, SkillGained{Skill::Revive});
  Publish(*panel, SkillGained{Skill::Armor});
  ASSERT_EQ(panel->playerSkillUIs.size(), 2u);
  EXPECT_EQ(Badge(1).avatarImg->sprite.texture, Record(Skill::Armor).ShopAvatar());
  // The fade starts just before the other badge is removed, so it has to run alongside the slide
  // and still end at 100 / 255.
  Publish(*panel, ArmorDimmed{});
  Publish(*panel, SkillLost{Skill::Revive});
  Seconds(1);
  ASSERT_EQ(panel->playerSkillUIs.size(), 1u);
  EXPECT_EQ(Badge(0).Skill().SkillName(), Skill::Armor);
  EXPECT_FLOAT_EQ(X(Badge(0)), Slot(0));
  EXPECT_NEAR(Badge(0).avatarImg->color.w, 100 / 255.0f, 1e-5f);
  Publish(*panel, SkillLost{Skill::Armor});
  // No frame has passed since the notice, so the list must be emptied at once and not when the
  // badge has finished shrinking.
  EXPECT_TRUE(panel->playerSkillUIs.empty());
}

}  // namespace
}  // namespace hb::test
