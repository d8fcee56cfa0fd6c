/*
 * Follows the hint card through play: which line it shows, when it goes away, and which hints are
 * recorded as done in the settings file. The tests move the hero, kill a guard, pick up the girl
 * or publish ExitRefused, run a few frames and then read the card. Each action needs those frames
 * before the card is read.
 */
#include "flow/FlowFixture.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSettings.h"
#include "game/level/MoveableObject.h"
#include "game/player/PlayerPickupController.h"
#include "game/popups/FirstStepHints.h"
#include "game/security/Guard.h"
#include "game/security/SecurityManager.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::FlowTest;
using Hint = FirstStepHints::Hint;

class FirstStepHintsTest : public FlowTest {
 protected:
  // Looked up afresh on each call, because a test may load the scene again and a kept reference
  // would not belong to the new one.
  FirstStepHints& Hints() {
    return *ActiveScene().Find(GameplayPaths::kFirstStepHints)->GetComponent<FirstStepHints>();
  }
  // What the player sees: the card's line, or nothing.
  std::string Card() {
    FirstStepHints& hints = Hints();
    return hints.card->ActiveInHierarchy() ? hints.text->text : std::string();
  }
  // Reads the file from disk instead of the settings in memory, so it proves that the flag was
  // saved. A missing key counts as not done.
  bool DoneInTheFile(std::string_view key) {
    return GameSettings::Load(GameSettings::SettingsPath()).GetBool(key, false);
  }
  void WalkForward(float units) {
    Hero().Transf().SetPosition(Hero().Transf().Position() + Vector3(0, 0, units));
    Frames(2);
  }
};

TEST_F(FirstStepHintsTest, EachHintShowsUntilDoneAndNeverAgainAfterARestart) {
  StartGameplay(1);  // flow_a (two guards), flow_b, flow_rescue
  Frames(1);
  EXPECT_EQ(Card(), "Drag to move");
  EXPECT_TRUE(Hints().hand->ActiveInHierarchy()) << "a hand drags on the move hint";
  // One unit leaves the hint up and the second, two in all, completes it.
  WalkForward(1);
  EXPECT_EQ(Card(), "Drag to move") << "a step is not yet walking";
  WalkForward(1);
  EXPECT_EQ(Card(), "") << "on the bridge nothing else is due";
  EXPECT_TRUE(DoneInTheFile(GameSettings::kHintMoveDone));

  Game().EnterSection();
  Frames(2);  // the stage's guards start a frame after the section is prepared
  EXPECT_EQ(Card(), "Sneak up behind a guard");
  EXPECT_FALSE(Hints().hand->ActiveInHierarchy());
  Game().PauseGame();
  Frames(1);
  EXPECT_EQ(Card(), "") << "no card over a pause";
  Game().Resume();
  Frames(1);
  EXPECT_EQ(Card(), "Sneak up behind a guard");

  // A restart of the game: the settings file remembers what was done.
  StartGameplay(1);
  Frames(2);
  EXPECT_EQ(Card(), "") << "the move hint never comes back";
  // The hero starts half of the 6-unit bridge before the section, so 3 units bring him to its
  // start.
  WalkForward(3);
  Game().EnterSection();
  Frames(2);
  EXPECT_EQ(Card(), "Sneak up behind a guard") << "not done yet, so shown again";
  SecurityManager::Instance()->Guards()[0]->Die();
  Frames(2);
  EXPECT_EQ(Card(), "");
  EXPECT_TRUE(DoneInTheFile(GameSettings::kHintSneakDone));
  EXPECT_FALSE(DoneInTheFile(GameSettings::kHintGirlDone));
}

TEST_F(FirstStepHintsTest, TheRescueStageAsksForTheGirlAndATurnedBackHeroIsToldEachTime) {
  // Started here so that both flags are set before the scene loads; the call inside StartGameplay
  // then returns at once.
  StartServices();
  GameSettings::Current().SetBool(GameSettings::kHintMoveDone, true);
  GameSettings::Current().SetBool(GameSettings::kHintSneakDone, true);
  StartGameplay(3);  // the rescue stage alone
  Game().EnterSection();
  Frames(2);
  EXPECT_EQ(Card(), "Carry the girl out");

  Hints().GetEntity().GetScene().Events().Publish(ExitRefused{});  // what the hero's check tells
  Frames(1);
  EXPECT_EQ(Card(), "Not without the girl!");
  RunSeconds(Hints().needTheGirlTime + 0.1);
  EXPECT_EQ(Card(), "Carry the girl out");

  std::vector<MoveableObject*> objects;
  Level().StageEnvironmentTransf()->GetComponentsInChildren(objects, true);
  for (MoveableObject* object : objects)
    if (object->GetEntity().CompareTag("Girl")) Hero().PickupController()->PickUpMovebleObject(*object);
  Frames(2);
  EXPECT_EQ(Card(), "");
  EXPECT_TRUE(DoneInTheFile(GameSettings::kHintGirlDone));

  // Turned back later without her (she was dropped where he fell), he is still told.
  Hero().PickupController()->DropMoveableObjectEndgame();
  // The girl hint is already recorded as done, yet the refusal still shows: it does not depend on
  // that flag.
  Hints().GetEntity().GetScene().Events().Publish(ExitRefused{});
  Frames(1);
  EXPECT_EQ(Card(), "Not without the girl!");
}

}  // namespace
}  // namespace hb
