/*
 * Pins the starting values of a new player record and the way its lists of flags grow. BoolList
 * keeps a count, a capacity and a version that rises with each change. Skins are read and unlocked
 * through such a list, so the tests check what a call does to the list as well as its answer.
 */
#include "game/core/PlayerData.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

// Gives the comparisons a vector<bool>; the parentheses of the call also keep the commas of a
// braced list inside one macro argument.
std::vector<bool> Flags(std::initializer_list<bool> flags) { return flags; }

TEST(PlayerDataTest, NewRecordHasTheFirstLaunchValues) {
  PlayerData data;
  EXPECT_EQ(data.version, 0);
  EXPECT_FALSE(data.introComplete);
  EXPECT_EQ(data.tutStageCompleted, 0);
  EXPECT_EQ(data.level, 1);
  EXPECT_EQ(data.stage, 1);
  EXPECT_EQ(data.Cash(), 0);
  EXPECT_EQ(data.Diamond(), 0);
  EXPECT_TRUE(data.musicOn);
  EXPECT_TRUE(data.soundOn);
  EXPECT_TRUE(data.vibrationOn);
  EXPECT_EQ(data.goodEmblems, 0);
  EXPECT_EQ(data.evilEmblems, 0);
  EXPECT_EQ(data.levelTotalKilled, 0);
  EXPECT_EQ(data.levelTotalSpared, 0);
  EXPECT_EQ(data.affinityPoint, 0);
  EXPECT_EQ(data.equippedSkin, 0);
  EXPECT_EQ(data.vehiclesUnlocked.Items(), Flags({true, false, false, false, false, false}));
  EXPECT_EQ(data.vehiclesUnlocked.Capacity(), 6);
  EXPECT_EQ(data.chosenVehicle, 0);
  EXPECT_FALSE(data.alreadyRevived);
  EXPECT_FALSE(data.redirectToShop);
  EXPECT_EQ(data.retriesUsed, 0);
  EXPECT_FALSE(data.isInCreativeMode);
  EXPECT_EQ(data.rwViewCount, 0);
  EXPECT_EQ(data.fsViewCount, 0);

  EXPECT_TRUE(data.isSkinUnlocked(0));
  // 8 is the last index of the nine default skins; reading past the end would append entries to
  // the list.
  EXPECT_FALSE(data.isSkinUnlocked(8));
  EXPECT_EQ(data, PlayerData()) << "reading skins inside the list changes nothing";
}

TEST(PlayerDataTest, UnlockSkinGrowsTheListLikeTheStoredList) {
  PlayerData data;
  data.UnlockSkin(11);
  for (int skin = 9; skin <= 10; ++skin) EXPECT_FALSE(data.isSkinUnlocked(skin)) << skin;
  EXPECT_TRUE(data.isSkinUnlocked(11));
  EXPECT_TRUE(data.isSkinUnlocked(0));

  // Three appends and one store; the backing array doubles once, from 9 to 18.
  PlayerData::VisitMembers(data, [](std::string_view name, const auto& field) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::optional<BoolList>>) {
      ASSERT_EQ(name, "skinsUnlockFlags");
      ASSERT_TRUE(field.has_value());
      EXPECT_EQ(field->Count(), 12);
      EXPECT_EQ(field->Capacity(), 18);
      EXPECT_EQ(field->Version(), 4);
    }
  });
}

TEST(PlayerDataTest, BoolListCountsEveryChange) {
  BoolList list;
  list.Add(true);
  EXPECT_EQ(list.Capacity(), 4) << "an empty list starts with room for 4";
  for (int i = 0; i < 4; ++i) list.Add(false);
  EXPECT_EQ(list.Capacity(), 8);
  list.Set(2, true);
  // Five adds and one store give 6; doubling the array adds nothing to the count.
  EXPECT_EQ(list.Version(), 6);
  EXPECT_EQ(list.Items(), Flags({true, false, true, false, false}));

  BoolList wrapping = BoolList::FromStored({false}, 1, std::numeric_limits<int32_t>::max());
  // The version wraps from 2147483647 to -2147483648; a plain signed increment would be undefined
  // behaviour there.
  wrapping.Set(0, true);
  EXPECT_EQ(wrapping.Version(), std::numeric_limits<int32_t>::min());
}

TEST(PlayerDataTest, NegativeSkinIndexIsRefusedWithoutTouchingTheList) {
  Log::SetConsoleEnabled(false);
  LogCapture log;
  PlayerData data;
  EXPECT_FALSE(data.isSkinUnlocked(-1));
  data.UnlockSkin(-3);
  // EXPECT carries on after a failure, so the console is switched on again below; an ASSERT would
  // return first and leave it off for later tests.
  EXPECT_EQ(data, PlayerData());
  EXPECT_EQ(log.Count("negative"), 2);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace hb
