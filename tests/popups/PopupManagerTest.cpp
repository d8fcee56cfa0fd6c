/*
 * Checks how popups open and close, both directly and through PopupManager, which finds them by
 * type in its list of registered popups. Two small popup classes stand in for real ones;
 * PopupPause also records its hooks together with the active flag they saw. Static calls such as
 * OpenPopup act at once for a delay of zero and otherwise through a routine, so those tests run
 * frames before they look. Registration order matters, because a lookup stops at the first match.
 */
#include "PopupTestSupport.h"

#include "engine/core/Log.h"
#include "game/popups/PopupPrefabs.h"
#include "game/popups/PopupVictory.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"

#include <string>
#include <vector>

namespace hb::test {
namespace {

// A popup that records its hooks and whether its entity was active in them.
class PopupPause : public Popup {
 public:
  // A failed lookup is expected to end its log message with this name, so the text checked below
  // depends on it.
  static constexpr std::string_view kClassName = "PopupPause";
  void OnOpen() override { calls.push_back(std::string("open:") + (GetEntity().ActiveSelf() ? "active" : "inactive")); }
  void OnClose() override {
    calls.push_back(std::string("close:") + (GetEntity().ActiveSelf() ? "active" : "inactive"));
  }
  std::vector<std::string> calls;
};

class PopupLoss : public Popup {
 public:
  static constexpr std::string_view kClassName = "PopupLoss";
};

class PopupManagerTest : public PopupTest {
 protected:
  // Registers a hidden popup under the canvas. The entity is deactivated before the popup joins
  // the list, so a test starts with nothing showing, and the order of the calls decides which
  // popup a lookup finds first.
  template <typename T>
  T& AddPopup(const std::string& name) {
    Entity& entity = ActiveScene().CreateEntity(name, canvas);
    T& popup = entity.AddComponent<T>();
    entity.SetActive(false);
    manager->popups.emplace_back(&popup);
    return popup;
  }
};

TEST_F(PopupManagerTest, OpenAndCloseRunTheHooksAroundTheActiveFlag) {
  PopupPause& pause = AddPopup<PopupPause>("PopupPause");
  pause.Open();
  EXPECT_TRUE(pause.IsShowing());
  pause.Close();
  EXPECT_FALSE(pause.IsShowing());
  // Closing a hidden popup runs OnClose again, harmlessly.
  pause.Close();
  // OnOpen runs after the entity is activated and OnClose before it is deactivated, so both see an
  // active entity. Only the repeated close finds it inactive.
  EXPECT_EQ(pause.calls, (std::vector<std::string>{"open:active", "close:active", "close:inactive"}));
}

TEST_F(PopupManagerTest, IsShowingFollowsTheOwnFlagOnly) {
  PopupPause& pause = AddPopup<PopupPause>("PopupPause");
  pause.Open();
  // With its parent off, the popup is no longer active in the hierarchy, yet its own flag is still
  // set.
  canvas->SetActive(false);
  EXPECT_TRUE(pause.IsShowing());
}

TEST_F(PopupManagerTest, DelayZeroOpensInTheSameFrameAnyOtherDelayWaits) {
  PopupLoss& loss = AddPopup<PopupLoss>("PopupLoss");
  PopupPause& pause = AddPopup<PopupPause>("PopupPause");

  PopupManager::OpenPopup<PopupPause>(0);
  EXPECT_TRUE(pause.IsShowing());

  PopupManager::OpenPopup<PopupLoss>(0.5f);
  EXPECT_FALSE(loss.IsShowing());
  // At 60 frames a second 0.5 s are 30 frames: the popup is still closed after 29 and open after
  // one more.
  Frames(29);
  EXPECT_FALSE(loss.IsShowing());
  Frames(1);
  EXPECT_TRUE(loss.IsShowing());

  // However small, a delay goes through a routine: not in this frame.
  PopupManager::ClosePopup<PopupPause>(1e-6f);
  EXPECT_TRUE(pause.IsShowing());
  Frames(1);
  EXPECT_FALSE(pause.IsShowing());
}

TEST_F(PopupManagerTest, DelayedOpenFiresEvenIfThePopupClosedMeanwhile) {
  PopupLoss& loss = AddPopup<PopupLoss>("PopupLoss");
  PopupManager::OpenPopup<PopupLoss>(0.5f);
  Frames(10);
  // Opening and closing by hand at frame 10 does not cancel the pending routine, which still fires
  // at frame 30.
  loss.Open();
  loss.Close();
  Frames(20);
  EXPECT_TRUE(loss.IsShowing());
}

TEST_F(PopupManagerTest, FirstRegisteredMatchIsTheOnlyOneReached) {
  PopupPause& first = AddPopup<PopupPause>("First");
  PopupPause& second = AddPopup<PopupPause>("Second");
  EXPECT_EQ(manager->GetPopup<PopupPause>(), &first);
  // A lookup by a base class answers with the first popup of any kind.
  EXPECT_EQ(manager->GetPopup<Popup>(), &first);

  PopupManager::OpenPopup<PopupPause>(0);
  PopupManager::OpenPopup<PopupPause>(0.25f);
  // The delay of 0.25 s ends after 15 frames. The delayed call reaches the first popup again,
  // although that one is already open, and does not move on to the second.
  Frames(20);
  EXPECT_TRUE(first.IsShowing());
  EXPECT_FALSE(second.IsShowing());
  second.Open();
  PopupManager::ClosePopup<PopupPause>(0);
  EXPECT_FALSE(first.IsShowing());
  EXPECT_TRUE(second.IsShowing());
}

TEST_F(PopupManagerTest, AMissLogsTheClassNameOnlyOnLookup) {
  AddPopup<PopupLoss>("PopupLoss");
  LogCapture log;
  EXPECT_EQ(manager->GetPopup<PopupPause>(), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  // The literal, then the class name, with nothing between.
  EXPECT_EQ(log.Lines()[0].text, "Cannot Find PopupPopupPause");

  log.Clear();
  PopupManager::OpenPopup<PopupPause>(0);
  PopupManager::ClosePopup<PopupPause>(0.5f);
  // Runs past the 30 frames of the delayed close, so a message from its routine would be caught
  // too.
  Frames(40);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PopupManagerTest, HideAllPopupClosesOnlyWhatShows) {
  PopupPause& shown = AddPopup<PopupPause>("Shown");
  PopupPause& hidden = AddPopup<PopupPause>("Hidden");
  PopupLoss& loss = AddPopup<PopupLoss>("PopupLoss");
  shown.Open();
  loss.Open();
  manager->HideAllPopup();
  EXPECT_FALSE(shown.IsShowing());
  EXPECT_FALSE(loss.IsShowing());
  EXPECT_EQ(shown.calls, (std::vector<std::string>{"open:active", "close:active"}));
  // Closing without a check of IsShowing would have left a "close:inactive" entry here.
  EXPECT_TRUE(hidden.calls.empty());
}

TEST_F(PopupManagerTest, VictoryOpensOverAShowingPause) {
  PopupPause& pause = AddPopup<PopupPause>("PopupPause");
  // The popup is built without a cash counter and must still open.
  PopupVictory& victory = BuildPopupVictory(*canvas, nullptr);
  manager->popups.emplace_back(&victory);
  PopupManager::OpenPopup<PopupPause>(0);
  PopupManager::OpenPopup<PopupVictory>(0);
  EXPECT_TRUE(victory.IsShowing());
  EXPECT_TRUE(pause.IsShowing());
  Frames(5);
  EXPECT_TRUE(victory.IsShowing());
  EXPECT_TRUE(pause.IsShowing());
}

}  // namespace
}  // namespace hb::test
