/*
 * Checks the banner that rates a finished stage: its two lines of text, their colours and the
 * badge that may follow. Show takes the guards left alive, the casualties and whether the player
 * was detected, sets the texts at once and starts the animation. The casualty line, the alarm line
 * and the badge then take turns, each visible through the alpha of its CanvasGroup. Since an
 * element has faded out again by the end, the tests have to look while frames run.
 */
#include "PopupTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupPrefabs.h"
#include "game/popups/StageResultUI.h"

#include <string>

namespace hb::test {
namespace {

enum class Badge { None, Ghost, Assassin };

class StageResultTest : public PopupTest {
 protected:
  StageResultTest() : result(BuildStageResultUI(*canvas)) {}

  // The CanvasGroup sits on the same entity as the text; without one this dereferences null.
  CanvasGroup& CasualtyLine() const { return *result.casualtyText->GetComponent<CanvasGroup>(); }
  CanvasGroup& AlarmLine() const { return *result.alarmText->GetComponent<CanvasGroup>(); }
  static float Height(const CanvasGroup& group) { return group.GetComponent<RectTransform>()->anchoredPosition.y; }
  // The badge that becomes visible while the whole banner plays.
  Badge BadgeShown() {
    bool ghost = false, assassin = false;
    // The flags collect over 300 frames, or 5 s, because the badge is invisible both before its
    // turn and after its fade.
    for (int frame = 0; frame < 300; ++frame) {
      Frames(1);
      ghost = ghost || result.ghostCanvasGroup->alpha > 0;
      assassin = assassin || result.assassinCanvasGroup->alpha > 0;
    }
    EXPECT_FALSE(ghost && assassin);
    return ghost ? Badge::Ghost : assassin ? Badge::Assassin : Badge::None;
  }

  StageResultUI& result;
};

TEST_F(StageResultTest, RatingPicksTheTextsColoursAndBadge) {
  struct Case {
    int alive, casualties;
    bool detected;
    std::string casualty;
    bool casualtyGreen;
    std::string alarm;
    bool alarmGreen;
    Badge badge;
  };
  // No guard alive counts as everyone killed and is decided first, so a stage with 0 alive and 0
  // casualties also gets that text. No casualties with guards alive is "NO ONE KILLED"; the rest
  // show the number. An alarm costs the badge in both extreme cases, and a mixed result has none.
  // The space before "NO ALARM" is part of the expected text.
  const Case cases[] = {
      {0, 5, false, "KILLED EVERYONE", false, " NO ALARM", true, Badge::Assassin},
      {0, 5, true, "KILLED EVERYONE", false, "ALARMED", false, Badge::None},
      {0, 0, false, "KILLED EVERYONE", false, " NO ALARM", true, Badge::Assassin},  // a stage without guards
      {4, 0, false, "NO ONE KILLED", true, " NO ALARM", true, Badge::Ghost},
      {4, 0, true, "NO ONE KILLED", true, "ALARMED", false, Badge::None},
      {2, 2, false, "2 KILLED", false, " NO ALARM", true, Badge::None},
      {2, 2, true, "2 KILLED", false, "ALARMED", false, Badge::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alive << " alive, " << c.casualties << " killed, detected " << c.detected);
    result.Show(c.alive, c.casualties, c.detected);
    EXPECT_EQ(result.casualtyText->text, c.casualty);
    EXPECT_EQ(result.casualtyText->color, c.casualtyGreen ? result.green : result.red);
    EXPECT_EQ(result.alarmText->text, c.alarm);
    EXPECT_EQ(result.alarmText->color, c.alarmGreen ? result.green : result.red);
    EXPECT_EQ(BadgeShown(), c.badge);
  }
}

TEST_F(StageResultTest, ElementsRiseAndFadeOneAfterTheOther) {
  // T0 is the time of the rise from y0 to y1, T1 that of the fade from y1 to y2. An element thus
  // takes 0.75 s, and the three start at 0, 0.75 and 1.5 s.
  result.T0 = 0.25f;
  result.T1 = 0.5f;
  result.Show(0, 3, false);
  // The casualty line enters from y0 at full alpha.
  EXPECT_FLOAT_EQ(CasualtyLine().alpha, 1);
  EXPECT_FLOAT_EQ(Height(CasualtyLine()), result.y0);
  EXPECT_FLOAT_EQ(AlarmLine().alpha, 0);
  Seconds(0.25);
  EXPECT_NEAR(Height(CasualtyLine()), result.y1, 1e-3);
  EXPECT_FLOAT_EQ(CasualtyLine().alpha, 1);
  // At 0.5 s the fade has run for 0.25 of its 0.5 s, which gives half the alpha and half the way
  // from y1 to y2.
  Seconds(0.25);
  EXPECT_NEAR(CasualtyLine().alpha, 0.5f, 0.05f);
  EXPECT_NEAR(Height(CasualtyLine()), (result.y1 + result.y2) / 2, 2);
  EXPECT_FLOAT_EQ(AlarmLine().alpha, 0);
  // The fade ends at alpha 0 and the alarm line takes over.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(CasualtyLine().alpha, 0);
  EXPECT_FLOAT_EQ(AlarmLine().alpha, 1);
  EXPECT_FLOAT_EQ(result.assassinCanvasGroup->alpha, 0);
  // The clock stands at about 1.55 s, just after the alarm line ended and the badge began.
  Seconds(0.75);
  EXPECT_FLOAT_EQ(AlarmLine().alpha, 0);
  EXPECT_FLOAT_EQ(result.assassinCanvasGroup->alpha, 1);
  // At about 2.35 s the badge, due to end at 2.25 s, is gone and rests at y2.
  Seconds(0.8);
  EXPECT_FLOAT_EQ(result.assassinCanvasGroup->alpha, 0);
  EXPECT_NEAR(Height(*result.assassinCanvasGroup), result.y2, 2);
}

}  // namespace
}  // namespace hb::test
