#include "PopupTestSupport.h"

#include "engine/ui/Text.h"
#include "game/core/PlayerNotices.h"
#include "game/ui/NoticeBanner.h"

namespace hb::test {
namespace {

class NoticeBannerTest : public PopupTest {
 protected:
  NoticeBannerTest() { PlayerNotices::Reset(); }
  ~NoticeBannerTest() override {
    PlayerNotices::Reset();
    Time::SetTimeScale(1);
  }
};

// The messages come one at a time, each for its seconds of real time (a
// paused game shows them too), and a kind posted again is not repeated.
TEST_F(NoticeBannerTest, ShowsEachMessageOnceInTurnAlsoWhilePaused) {
  NoticeBanner& banner = AddNoticeBanner(*canvas);
  PlayerNotices::Post(NoticeKind::SaveDamaged, "Your saved game was damaged");
  PlayerNotices::Post(NoticeKind::SaveFailed, "Progress could not be saved: no space left on the disk");
  PlayerNotices::Post(NoticeKind::SaveFailed, "Progress could not be saved: again");
  Time::SetTimeScale(0);

  Frames(2);
  ASSERT_TRUE(banner.panel->ActiveSelf());
  EXPECT_EQ(banner.label->text, "Your saved game was damaged");
  Seconds(banner.showSeconds + 0.1);
  ASSERT_TRUE(banner.panel->ActiveSelf());
  EXPECT_EQ(banner.label->text, "Progress could not be saved: no space left on the disk");
  Seconds(banner.showSeconds + 0.1);
  EXPECT_FALSE(banner.panel->ActiveSelf());
}

}  // namespace
}  // namespace hb::test
