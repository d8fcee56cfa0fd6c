/*
 * Drives the cash counter frame by frame and checks its width, its counting and its slide on and
 * off the screen. The fixture builds one CashUI on the canvas with round layout values; the tests
 * then set its fields directly or go through Increase, Show and Hide and let frames run. An
 * increase moves targetAmount at once, while the shown text follows over amountUpdateTime and the
 * layout changes when the count ends. The lock is static and outlives a test, so the PopupTest
 * base resets it on both ends.
 */
#include "PopupTestSupport.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerDataManager.h"
#include "game/popups/PopupPrefabs.h"
#include "game/ui/CashUI.h"

#include <string>
#include <vector>

namespace hb::test {
namespace {

class CounterTest : public PopupTest {
 protected:
  CounterTest() : cash(BuildCashUI(*canvas)) {
    // Round numbers make the widths easy to read.
    cash.posXZeroDigit = -100;
    cash.textPosXZeroDigit = 50;
    cash.spacePerDigit = 40;
    cash.amountUpdateTime = 0.5f;
  }

  float TabX() const { return cash.rt->anchoredPosition.x; }
  std::string Shown() const { return cash.amountText->text; }

  CashUI& cash;
};

TEST_F(CounterTest, WidthFollowsTheDigitCountFromThreeDigitsOn) {
  struct Case {
    int amount;
    int digits;
  };
  for (const Case& c : {Case{0, 3}, Case{-250, 3}, Case{5, 3}, Case{10, 3}, Case{999, 3}, Case{1000, 4},
                        Case{123456, 6}, Case{999999999, 9}, Case{2147483647, 10}}) {
    // The width counts digits with a floor of three, and a minus sign adds nothing: -250 gives
    // -100 - 40 * 3 = -220, while 1000 gives -260. The text moves the other way by half a digit,
    // 20 for each.
    cash.ShowAmount(c.amount);
    cash.UpdatePosX();
    EXPECT_FLOAT_EQ(cash.posX, -100 - 40.0f * c.digits) << c.amount;
    EXPECT_FLOAT_EQ(cash.textPosX, 50 + 20.0f * c.digits) << c.amount;
  }
  cash.ShowAmount(-42);
  EXPECT_EQ(Shown(), "-42");
}

TEST_F(CounterTest, WidthChangesOnlyWhenTheCountEnds) {
  cash.ShowAmount(999);
  cash.targetAmount = 999;
  cash.FitSize();
  const float x999 = TabX();
  const float text999 = cash.textRect->anchoredPosition.x;
  cash.ShowAmount(5);
  cash.FitSize();
  EXPECT_FLOAT_EQ(TabX(), x999);

  cash.state = ResourceUI::State::Shown;
  // The count runs from the shown 999 to targetAmount plus one, so both are set by hand. It lasts
  // 0.5 s or 30 frames: after 10 it is under way, after 40 it is over.
  cash.targetAmount = 999;
  cash.ShowAmount(999);
  cash.Increase(1, false);
  Frames(10);
  EXPECT_FLOAT_EQ(TabX(), x999);  // mid-count: still the three-digit width
  Frames(30);
  EXPECT_EQ(Shown(), "1000");
  EXPECT_FLOAT_EQ(TabX(), x999 - 40);
  EXPECT_FLOAT_EQ(cash.textRect->anchoredPosition.x, text999 + 20);
}

TEST_F(CounterTest, IncreasesDuringACountAddUpOnTheTarget) {
  PlayerDataManager::PlayerData().SetCash(500);
  cash.Init();
  EXPECT_EQ(Shown(), "500");
  for (int i = 0; i < 5; ++i) {
    // The five increases start within 16 frames, before the first 30-frame count can end. If they
    // added to the shown number instead of the target, part of the earlier steps would be lost and
    // 500 + 5 * 40 = 700 would not come out.
    cash.Increase(40, true);
    Frames(4);
  }
  Frames(40);
  EXPECT_EQ(cash.targetAmount, 700);
  EXPECT_EQ(Shown(), "700");
}

TEST_F(CounterTest, ANegativeIncreaseCountsDown) {
  cash.ShowAmount(1000);
  cash.targetAmount = 1000;
  cash.Increase(-300, false);
  std::vector<int> seen;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    seen.push_back(std::stoi(Shown()));
  }
  EXPECT_EQ(seen.back(), 700);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
  EXPECT_LT(seen.front(), 1000);
}

TEST_F(CounterTest, SlidesInCountsAndSlidesOutAfterTheShowingTime) {
  ASSERT_EQ(cash.state, ResourceUI::State::Hidden);
  EXPECT_GE(TabX(), cash.posXHidden);
  cash.Increase(40, true);
  EXPECT_EQ(cash.state, ResourceUI::State::Showing);
  Seconds(1);
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
  EXPECT_FLOAT_EQ(TabX(), cash.posX);
  // The count ended near 0.5 s; three seconds later it slides out.
  Seconds(2.3);
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
  // By now 4 s have passed since the increase: 0.5 s of counting, 3 s of showing and the rest for
  // the slide out.
  Seconds(0.7);
  EXPECT_EQ(cash.state, ResourceUI::State::Hidden);
  EXPECT_GE(TabX(), cash.posXHidden);

  // Counting again while hidden brings it back.
  cash.Increase(40, false);
  Seconds(1);
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
  EXPECT_EQ(Shown(), "80");
}

TEST_F(CounterTest, LockedCounterStaysOnScreen) {
  ResourceUI::Locked = true;
  cash.Increase(40, true);
  Seconds(10);
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
  cash.Hide(0);
  Seconds(1);
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
  EXPECT_FLOAT_EQ(TabX(), cash.posX);
}

TEST_F(CounterTest, ShowingWhileHidingWinsTheSlide) {
  cash.Show();
  Seconds(1);
  cash.Hide(0);
  // Two frames leave the slide out unfinished, so the next Show has to take over a moving counter.
  Frames(2);
  ASSERT_EQ(cash.state, ResourceUI::State::Hiding);
  cash.Show();
  Seconds(1);
  EXPECT_EQ(cash.state, ResourceUI::State::Shown);
  EXPECT_FLOAT_EQ(TabX(), cash.posX);
}

}  // namespace
}  // namespace hb::test
