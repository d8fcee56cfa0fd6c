/*
 * Pins the arithmetic that turns a mission number, counted from 1, into a zero-based index of a
 * stage design or colour profile, or into a skin number. The tests are tables of missions and
 * expected results, chosen around the points where a cycle starts again. The last test makes the
 * same choices through the functions that return list entries.
 */
#include "game/level/MissionDesigns.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

TEST(StageDesignIndex, PlaysTheDesignsInOrderThenCyclesFromTheSixth) {
  constexpr int L = 20;
  struct Case {
    int level;
    int design;  // counted from 1
  };
  // The cycle holds the L - 5 designs 6..L: mission 2L - 5 is the last of its
  // first round and 2L - 4 starts the next.
  for (const Case& c : {Case{1, 1}, Case{5, 5}, Case{20, 20}, Case{L + 1, 6}, Case{L + 2, 7}, Case{2 * L - 5, L},
                        Case{2 * L - 4, 6}, Case{2 * L - 3, 7}, Case{3 * L - 9, 6}}) {
    // Designs are counted from 1 but the index from 0, hence the minus one. With L = 20 the cycle
    // is 15 long: missions 21, 36 and 51 give design 6, and mission 35 gives design 20.
    EXPECT_EQ(StageDesignIndex(c.level, L), c.design - 1) << "mission " << c.level;
  }
}

TEST(StageDesignIndex, WithTheSmallestListCyclesOnTheSixthAlone) {
  // Six designs leave a cycle of one, so index 5 comes back however high the mission.
  EXPECT_EQ(StageDesignIndex(6, 6), 5);
  EXPECT_EQ(StageDesignIndex(7, 6), 5);
  EXPECT_EQ(StageDesignIndex(100, 6), 5);
}

TEST(StageDesignIndex, WithEightDesignsCyclesThroughSixToEight) {
  const int expected[] = {5, 6, 7, 5, 6, 7};  // missions 9 to 14
  for (int i = 0; i < 6; ++i) EXPECT_EQ(StageDesignIndex(9 + i, 8), expected[i]) << "mission " << 9 + i;
}

TEST(StageDesignIndex, RefusesToCycleWithFewerThanSixDesigns) {
  EXPECT_EQ(StageDesignIndex(5, 5), 4);
  // Mission 5 still lies within the list of five. Mission 6 needs the cycle, which starts at a
  // sixth design that is not there.
  EXPECT_THROW(StageDesignIndex(6, 5), std::logic_error);
}

TEST(ColorProfileIndex, ChangesEveryThreeMissionsAndCycles) {
  struct Case {
    int level, profile;
  };
  // The expected values follow (level - 1) / 3 in whole numbers, modulo 4: mission 12 gives 11 / 3
  // = 3, and mission 13 gives 12 / 3 = 4, which wraps to 0.
  for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{4, 1}, Case{6, 1}, Case{7, 2}, Case{12, 3},
                        Case{13, 0}, Case{25, 0}, Case{28, 1}})
    EXPECT_EQ(ColorProfileIndex(c.level, 4), c.profile) << "mission " << c.level;
}

TEST(LevelSkinIndex, OffersSkinsOneToEightOnOddMissionsThreeToSeventeen) {
  struct Case {
    int level, skin;
  };
  // In the offered range the skin is (level - 1) / 2, so mission 3 gives 1 and mission 17 gives 8.
  // The value -1 means no skin.
  for (const Case& c : {Case{1, -1}, Case{2, -1}, Case{3, 1}, Case{4, -1}, Case{5, 2}, Case{15, 7}, Case{17, 8},
                        Case{18, -1}, Case{19, -1}, Case{21, -1}})
    EXPECT_EQ(LevelSkinIndex(c.level), c.skin) << "mission " << c.level;
}

TEST(GetStageSetupPrefabsDec, ReturnsTheChosenDesignAndProfile) {
  std::vector<LevelSetup> designs;
  for (int i = 1; i <= 8; ++i) designs.push_back({"design " + std::to_string(i), {"a"}});
  std::vector<LevelColorProfile> profiles(4);
  for (int i = 0; i < 4; ++i) profiles[i].name = "profile " + std::to_string(i);
  EXPECT_EQ(GetStageSetupPrefabsDec(designs, 3).name, "design 3");
  EXPECT_EQ(GetStageSetupPrefabsDec(designs, 9).name, "design 6");
  // Eight designs make a cycle of three, designs 6 to 8, so missions 9 and 12 meet the same one.
  EXPECT_EQ(GetStageSetupPrefabsDec(designs, 12).name, "design 6");
  EXPECT_EQ(GetLevelColorProfile(profiles, 4).name, "profile 1");
  EXPECT_EQ(GetLevelColorProfile(profiles, 13).name, "profile 0");
}

}  // namespace
}  // namespace hb
