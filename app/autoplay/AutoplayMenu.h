#pragma once

#include "app/autoplay/AutoplayView.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace hb {

class MainMenuManager;

// The bot's pass through the main menu, by taps on what the screen shows:
// it taps every skin that shows the video look (with `--ads ready` each one
// unlocks and is put on at once, so the newest ends up worn), and when
// the shop button wears its badge it opens the shop, buys the cheapest boat
// whose price is not dimmed and lets the vehicle selection start the mission.
// Otherwise it taps PLAY. When the mission starts loading it logs one line
// saying what it did.
class AutoplayMenu {
 public:
  // The centre of the next button to tap (window pixels), or nothing while
  // the menu is busy: a fade, the zoom, the purchase, the loading.
  // The bot calls Tapped() when its finger did go down there: only a tap that
  // happened counts as done.
  std::optional<Vector2> NextTap(const AutoplayView& view);
  void Tapped();

 private:
  void Reset();
  std::optional<Vector2> InMainMenu(const AutoplayView& view);
  std::optional<Vector2> InShop();
  void Report();

  Ref<MainMenuManager> menu_;  // the menu visit the state below belongs to
  // A video may still be loading when the menu opens, or after the one just
  // watched: a video look that stays is tapped again for this many real
  // seconds of the visit (the ads run on real time, headless play does not),
  // and at most kVideoTaps times, so that a run without videos plays on.
  static constexpr double kVideoWaitSeconds = 20;
  static constexpr int kVideoTaps = 40;
  int videoTaps_ = 0;
  std::chrono::steady_clock::time_point visitStart_;
  std::set<int> skinsTapped_;
  bool shopOpened_ = false;
  int boughtIndex_ = -1;
  std::string boughtPrice_;
  bool reported_ = false;
  bool tapped_ = false;           // some tap was made in this visit
  std::function<void()> commit_;  // what the pending tap does to the state above
};

}  // namespace hb
