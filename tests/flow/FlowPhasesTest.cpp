#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "flow/FlowFixture.h"
#include "game/level/EnvironmentSetup.h"
#include "game/level/MoveableObject.h"
#include "game/player/GameplayVehicle.h"
#include "game/player/PlayerAvatar.h"
#include "game/player/PlayerPickupController.h"
#include "game/popups/LossPausePopups.h"
#include "game/popups/PopupLoss.h"
#include "game/popups/PopupPause.h"
#include "game/popups/PopupVictory.h"
#include "game/popups/StageResultUI.h"
#include "game/security/Guard.h"
#include "game/security/SecurityManager.h"
#include "game/ui/CashUI.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

using test::FlowTest;

class FlowPhasesTest : public FlowTest {
 protected:
  MovementProtocol Phase() { return Game().GetMovementProtocol(); }
  Vector3 CameraPosition() { return StageCam(0)->GetTransform().Position(); }
  Entity* StageCam(size_t stage) {
    return Level().EnvironmentTransfs()[stage]->GetComponent<EnvironmentSetup>()->stageCam.Get();
  }
  Entity& MissionLabel() { return *ActiveScene().Find(GameplayPaths::kMissionLabel); }
  // The hero's position half a bridge before section `index`.
  Vector3 BeforeSection(size_t index) {
    const Vector3 start = Level().SectionDatas[index].startPoint;
    return {start.x, 0, start.z - Bridge() * 0.5f};
  }
  // Plays section `index` from its start to its end (the hero's boundary checks
  // call these two).
  void PlaySection() {
    Game().EnterSection();
    Frames(30);
    Game().ExitSection();
  }
};

TEST_F(FlowPhasesTest, StartUpLogsItsStepsInOrderAndStandsTheHeroBeforeTheFirstSection) {
  SaveRecord(1);
  LogCapture log;
  engine.Scenes().LoadSceneNow("Gameplay");
  Frames(1);
  std::vector<std::string> steps;
  for (const LogLine& line : log.Lines())
    if (line.text.rfind("done step ", 0) == 0) steps.push_back(line.text.substr(10));
  EXPECT_EQ(steps, (std::vector<std::string>{"1", "2", "3", "r", "5", "6", "7", "8", "9", "10", "11", "12"}));

  EXPECT_EQ(Phase(), MovementProtocol::InBridge);
  EXPECT_EQ(Game().Section(), 0);
  EXPECT_EQ(Record().stage, 1);
  EXPECT_EQ(Hero().Transf().Position(), BeforeSection(0));
  EXPECT_TRUE(MissionLabel().ActiveSelf());
  EXPECT_EQ(MissionLabel().GetComponent<Text>()->text, "Mission 1");
  EXPECT_EQ(Game().CashUI()->amountShown, Record().Cash());
  // The wall at the entrance of section 0 is open.
  EXPECT_FALSE(Level().levelBridges[0]->colliderN->ActiveSelf());
}

TEST_F(FlowPhasesTest, SectionsRunInBridgeInStageThenGlideToTheNextStage) {
  StartGameplay(1);
  Game().EnterSection();
  EXPECT_EQ(Phase(), MovementProtocol::InStage);
  EXPECT_TRUE(Level().levelBridges[0]->colliderN->ActiveSelf());  // closed behind the hero

  const Vector3 p0 = CameraPosition();
  const Vector3 p1 = StageCam(1)->GetTransform().Position();
  const SectionData& first = Level().SectionDatas[0];
  Hero().Transf().SetPosition(first.endPoint + Vector3(0, 0, 0.6f));
  Game().ExitSection();
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);  // the glide holds the hero
  EXPECT_EQ(Game().Section(), 1);
  EXPECT_EQ(Record().stage, 2);
  EXPECT_FALSE(Level().levelBridges[1]->colliderN->ActiveSelf());  // the way into section 1 opens

  Frames(30);
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  const Vector3 halfway = CameraPosition();
  EXPECT_NEAR(halfway.z, (p0.z + p1.z) * 0.5f, 0.05f);
  Frames(29);
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  EXPECT_NE(CameraPosition(), p1);
  Frames(1);  // one second after the exit
  EXPECT_EQ(Phase(), MovementProtocol::InBridge);
  EXPECT_EQ(CameraPosition(), p1);
  // The stage result banner told how it went (no guard was placed, none detected).
  const StageResultUI& banner = *ActiveScene().Find(GameplayPaths::kStageResult)->GetComponent<StageResultUI>();
  EXPECT_EQ(banner.casualtyText->text, "KILLED EVERYONE");
  EXPECT_EQ(banner.alarmText->text, " NO ALARM");

  // The hero has walked on his own to the middle of the next bridge.
  const Vector3 hero = Hero().Transf().Position();
  EXPECT_NEAR(hero.z, first.endPoint.z + Bridge() * 0.5f, 0.02f);
  EXPECT_NEAR(hero.x, first.endPoint.x, 0.02f);
}

TEST_F(FlowPhasesTest, TheStageResultBannerStaysClearOfTheStageTheCameraGlidesTo) {
  StartGameplay(1);
  PlaySection();
  RunSeconds(1.1);  // the glide is over: the next stage fills the screen
  const Camera* camera = StageCam(0)->GetComponentInChildren<Camera>();
  ASSERT_NE(camera, nullptr);
  // The next stage's near edge, across its whole width: everything of the
  // stage (and its watchers) lies above this line on the screen.
  const SectionData& next = Level().SectionDatas[1];
  float nearEdge = 1e9f;
  for (const float x : {-8.0f, 0.0f, 8.0f})
    nearEdge = std::min(nearEdge, camera->WorldToScreenPoint(next.startPoint + Vector3(x, 0, 0)).y);
  ASSERT_GT(nearEdge, 0);
  ASSERT_LT(nearEdge, Screen::Height());

  StageResultUI& banner = *ActiveScene().Find(GameplayPaths::kStageResult)->GetComponent<StageResultUI>();
  std::vector<RectTransform*> elements = {banner.casualtyText->GetComponent<RectTransform>(),
                                          banner.alarmText->GetComponent<RectTransform>(),
                                          banner.ghostCanvasGroup->GetComponent<RectTransform>(),
                                          banner.assassinCanvasGroup->GetComponent<RectTransform>()};
  for (RectTransform* element : elements) {
    SCOPED_TRACE(element->GetEntity().Name());
    for (const float height : {banner.y0, banner.y1, banner.y2}) {
      element->anchoredPosition = {0, height};
      const UiRect rect = element->WindowRect();
      EXPECT_GE(rect.min.y, nearEdge) << "at height " << height << " it covers the stage";
      EXPECT_LE(rect.max.y, Screen::Height()) << "at height " << height << " it leaves the screen";
    }
  }
}

TEST_F(FlowPhasesTest, TheRescueStageEndsTheMissionWithoutAdvancing) {
  StartGameplay(1);
  PlaySection();
  RunSeconds(1.1);
  PlaySection();
  RunSeconds(1.1);
  ASSERT_EQ(Game().Section(), 2);
  Game().EnterSection();
  Game().ExitSection();
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  EXPECT_EQ(Game().Section(), 2);
  EXPECT_EQ(Record().stage, 3);
  EXPECT_FALSE(ActiveScene().Find(GameplayPaths::kHud)->ActiveSelf());  // hidden at the end

  RunSeconds(0.9);
  EXPECT_TRUE(Hero().GetEntity().ActiveSelf());
  RunSeconds(0.2);  // the ride starts one second after the end
  EXPECT_FALSE(Hero().GetEntity().ActiveSelf());
  ASSERT_TRUE(Game().EndGameVehicle);
  EXPECT_TRUE(Game().EndGameVehicle->camObj->ActiveSelf());  // the close-up

  Entity& victory = *ActiveScene().Find(GameplayPaths::kPopupVictory);
  EXPECT_FALSE(victory.ActiveSelf());
  RunSeconds(1.8);
  EXPECT_FALSE(victory.ActiveSelf());
  RunSeconds(0.2);  // two seconds of close-up, then the victory popup
  EXPECT_TRUE(victory.ActiveSelf());
  EXPECT_FALSE(ActiveScene().Find(GameplayPaths::kPauseButton)->ActiveSelf());
  RunSeconds(3);
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
}

TEST_F(FlowPhasesTest, TheLastStageIsLeftOnlyWithTheGirl) {
  StartGameplay(2);  // flow_b, then flow_rescue
  PlaySection();
  RunSeconds(1.1);
  ASSERT_EQ(Game().Section(), 1);
  Game().EnterSection();
  const SectionData& last = Level().SectionDatas[1];
  // Past the end point without the girl: the section is not left.
  Hero().Transf().SetPosition(last.endPoint + Vector3(0, 0, 1));
  Hold(Key::Up);
  Frames(2);
  EXPECT_EQ(Phase(), MovementProtocol::InStage);

  std::vector<MoveableObject*> objects;
  Level().StageEnvironmentTransf()->GetComponentsInChildren(objects, true);
  MoveableObject* girl = nullptr;
  for (MoveableObject* object : objects)
    if (object->GetEntity().CompareTag("Girl")) girl = object;
  ASSERT_NE(girl, nullptr);
  Hero().PickupController()->PickUpMovebleObject(*girl);
  Hero().Transf().SetPosition(last.endPoint + Vector3(0, 0, 1));
  Frames(2);
  Release(Key::Up);
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  EXPECT_EQ(Game().Section(), 1);
}

TEST_F(FlowPhasesTest, WalkingOverTheFirstBridgeEntersTheSection) {
  StartGameplay(1);
  Hold(Key::Up);
  RunSeconds(2);
  Release(Key::Up);
  EXPECT_EQ(Phase(), MovementProtocol::InStage);
  EXPECT_GT(Hero().Transf().Position().z, Level().SectionDatas[0].startPoint.z);
}

TEST_F(FlowPhasesTest, RetryStandsTheHeroBeforeTheSectionAgain) {
  StartGameplay(1);
  PlaySection();
  RunSeconds(1.1);
  Game().EnterSection();
  Hero().Transf().SetPosition(Level().SectionDatas[1].startPoint + Vector3(1, 0, 5));
  Game().SetIsReviveUsed(true);
  Record().SetCash(0);

  Game().Retry();
  EXPECT_EQ(Phase(), MovementProtocol::InBridge);
  EXPECT_EQ(Game().Section(), 1);
  EXPECT_TRUE(Game().isRetryUsed);
  EXPECT_TRUE(Game().IsReviveUsed());  // the revive stays used for the section
  EXPECT_EQ(Hero().Transf().Position(), BeforeSection(1));
  EXPECT_FALSE(Level().levelBridges[1]->colliderN->ActiveSelf());
  EXPECT_EQ(Record().Cash(), 0);
}

TEST_F(FlowPhasesTest, SectionExitPaysTheBridgeRewardTripledByStonks) {
  StartGameplay(1);
  Record().SetCash(50);
  PlaySection();
  EXPECT_EQ(Record().Cash(), 150);
  EXPECT_EQ(SaveSystem::LoadPlayer().Cash(), 150);  // saved at once
  RunSeconds(1.1);
  Hero().SetStonks(true);
  PlaySection();
  EXPECT_EQ(Record().Cash(), 450);
}

TEST_F(FlowPhasesTest, TheMissionLabelShowsAgainAtEachStageFromMissionTwo) {
  for (const int mission : {1, 2}) {
    StartGameplay(mission);
    EXPECT_TRUE(MissionLabel().ActiveSelf());
    RunSeconds(3);  // shown for 2 s, then faded out over 0.5 s
    EXPECT_FALSE(MissionLabel().ActiveSelf());
    PlaySection();
    EXPECT_EQ(MissionLabel().ActiveSelf(), mission >= 2) << "mission " << mission;
    EXPECT_EQ(MissionLabel().GetComponent<Text>()->text, "Mission " + std::to_string(mission));
  }
}

TEST_F(FlowPhasesTest, APauseDuringTheGlideResumesOnTheBridge) {
  StartGameplay(1);
  PlaySection();
  Frames(20);
  Game().PauseGame();
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  RunSeconds(1);  // the glide ends while paused: the hero stays held
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  Game().Resume();
  EXPECT_EQ(Phase(), MovementProtocol::InBridge);

  // Paused and resumed within the glide: the glide frees the hero at its end.
  RunSeconds(0.5);
  Game().EnterSection();
  Game().ExitSection();
  Frames(10);
  Game().PauseGame();
  Frames(10);
  Game().Resume();
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  RunSeconds(1);
  EXPECT_EQ(Phase(), MovementProtocol::InBridge);

  // In a stage, a pause restores the stage.
  Game().EnterSection();
  Game().PauseGame();
  Game().Resume();
  EXPECT_EQ(Phase(), MovementProtocol::InStage);
}

TEST_F(FlowPhasesTest, ThePauseButtonOpensThePausePopupThatResumes) {
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
  StartGameplay(1);
  Game().EnterSection();
  Entity& popup = *ActiveScene().Find(LossPausePaths::kPopupPause);
  EXPECT_FALSE(popup.ActiveSelf());
  ASSERT_TRUE(ui.TapButton(GameplayPaths::kPauseButton));
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  EXPECT_TRUE(Game().IsPaused());
  EXPECT_TRUE(popup.ActiveSelf());
  Frames(5);
  ASSERT_TRUE(ui.TapButton(LossPausePaths::kResumeButton));
  EXPECT_EQ(Phase(), MovementProtocol::InStage);
  EXPECT_FALSE(popup.ActiveSelf());
}

// A desktop's keys: Esc (or a pad's Start) pauses and closes the pause popup
// again; the window losing the focus pauses, and the game stays paused when
// it comes back until the player resumes.
TEST_F(FlowPhasesTest, EscAndLosingTheFocusPauseTheGame) {
  engine.AddSystem(std::make_unique<UiSystem>());
  StartGameplay(1);
  Game().EnterSection();
  Entity& popup = *ActiveScene().Find(LossPausePaths::kPopupPause);
  for (const Key key : {Key::Escape, Key::GamepadStart}) {
    SCOPED_TRACE(static_cast<int>(key));
    Tap(key);
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_TRUE(popup.ActiveSelf());
    Tap(key);
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_EQ(Phase(), MovementProtocol::InStage);
  }

  keys->loseFocus = true;
  Frames(1);
  EXPECT_TRUE(Game().IsPaused());
  EXPECT_TRUE(popup.ActiveSelf());
  RunSeconds(2);
  EXPECT_TRUE(Game().IsPaused()) << "never resumes by itself";
  keys->loseFocus = true;
  Frames(1);
  EXPECT_TRUE(popup.ActiveSelf()) << "a second focus loss leaves the popup up";
  Tap(Key::Enter);
  EXPECT_FALSE(Game().IsPaused()) << "Enter presses the popup's main button, Resume";
}

TEST_F(FlowPhasesTest, TheFinalDeathOpensTheLossPopupWhoseRetryRestartsTheStage) {
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
  StartGameplay(1);
  Game().EnterSection();
  Hero().Transf().SetPosition({0, 0, 5});
  Hero().Die();
  Entity& popup = *ActiveScene().Find(LossPausePaths::kPopupLoss);
  RunSeconds(0.4);
  EXPECT_FALSE(popup.ActiveSelf());
  RunSeconds(0.2);  // half a second after the death
  EXPECT_TRUE(popup.ActiveSelf());
  ASSERT_EQ(Events("level_end").size(), 1u);
  EXPECT_EQ(Events("level_end")[0]["params"]["result"], "loss");
  Frames(5);
  ASSERT_TRUE(ui.TapButton(LossPausePaths::kRetryButton));
  EXPECT_TRUE(Game().isRetryUsed);
  EXPECT_EQ(Phase(), MovementProtocol::InBridge);
  EXPECT_EQ(Hero().Transf().Position(), BeforeSection(0));
  EXPECT_FALSE(Hero().IsDead);
}

// The first stage's watchers are the real prefabs: after a takedown, a guard
// walked off his spawn point and the hero shot, a retry puts every guard back
// alive on his spawn point with the stage calm and its way out open.
TEST_F(FlowPhasesTest, ARetryAfterTheHeroIsShotPlacesTheWatchersBack) {
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
  StartGameplay(1);
  Game().EnterSection();
  Frames(2);  // the security manager starts the placed agents a frame later
  SecurityManager& security = *SecurityManager::Instance();
  ASSERT_EQ(security.Guards().size(), 2u);
  std::vector<Vector3> spawns;
  for (const Ref<Guard>& guard : security.Guards()) spawns.push_back(guard->GetTransform().Position());
  security.Guards()[0]->Die();
  RunSeconds(2);  // the other one patrols away from his spawn point
  ASSERT_GT(glm::distance(security.Guards()[1]->GetTransform().Position(), spawns[1]), 0.5f);
  Hero().Die();
  RunSeconds(0.6);
  Frames(5);
  ASSERT_TRUE(ui.TapButton(LossPausePaths::kRetryButton));
  Game().EnterSection();
  Frames(2);

  ASSERT_EQ(security.Guards().size(), 2u);
  for (size_t i = 0; i < spawns.size(); ++i) {
    const Guard& guard = *security.Guards()[i];
    EXPECT_FALSE(guard.IsDead()) << "guard " << i;
    EXPECT_TRUE(guard.GetEntity().ActiveInHierarchy()) << "guard " << i;
    EXPECT_LT(glm::distance(guard.GetTransform().Position(), spawns[i]), 0.05f) << "guard " << i;
  }
  EXPECT_FALSE(security.IsInAlertState());
  EXPECT_EQ(security.Kills(), 0);
}

TEST_F(FlowPhasesTest, TheFirstLaunchPlaysTheIntroWithoutTheMissionLabel) {
  StartGameplay(1, false);
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  EXPECT_FALSE(MissionLabel().ActiveSelf());
  GameplayVehicle& vehicle = *Game().EndGameVehicle;
  EXPECT_TRUE(vehicle.camObj->ActiveSelf());  // the showcase is on
  RunSeconds(2.9);
  EXPECT_EQ(Phase(), MovementProtocol::InStasis);
  RunSeconds(0.2);  // the fade starts; the hero is free at once
  EXPECT_EQ(Phase(), MovementProtocol::InBridge);
  EXPECT_TRUE(Record().introComplete);
  EXPECT_FALSE(SaveSystem::LoadPlayer().introComplete);  // written by the next save
  EXPECT_TRUE(vehicle.camObj->ActiveSelf());
  RunSeconds(1);  // the screen is black: the showcase goes
  EXPECT_FALSE(vehicle.camObj->ActiveSelf());
  EXPECT_EQ(vehicle.GetTransform().Position(), GameplayVehicle::kShowcasePosition);
  // No second hero with a sword stands in the level: the only avatar on the
  // stages is the hero's own (the showcase rider is parked far away).
  std::vector<PlayerAvatar*> avatars;
  for (const std::unique_ptr<Entity>& root : ActiveScene().Roots()) root->GetComponentsInChildren(avatars, false);
  for (const PlayerAvatar* avatar : avatars) {
    if (avatar == Hero().Avatar()) continue;
    for (const SectionData& section : Level().SectionDatas)
      EXPECT_GT(glm::distance(avatar->GetTransform().Position(), section.endPoint), 100.0f)
          << avatar->GetEntity().Name() << " stands in the level";
  }
  EXPECT_LT(glm::distance(Hero().Transf().Position(), BeforeSection(0)), 0.02f);
  EXPECT_FALSE(MissionLabel().ActiveSelf());
}

TEST_F(FlowPhasesTest, DeveloperKeysWorkOnlyWithTheDeveloperFlag) {
  StartGameplay(1);
  PlaySection();
  RunSeconds(1.1);
  Tap(Key::D);
  EXPECT_FALSE(Game().isRetryUsed);

  DeveloperMode::keysEnabled = true;
  Tap(Key::D);
  EXPECT_TRUE(Game().isRetryUsed);

  LogCapture log;
  Tap(Key::C);
  EXPECT_EQ(GameManager::captureIndex, 1);
  EXPECT_TRUE(log.Contains("Capture01.png not captured"));
  EXPECT_FALSE(log.Contains("Screenshot captured"));
  GameManager::captureIndex = 9;
  Game().Capture();
  EXPECT_TRUE(log.Contains("Capture10.png not captured"));

  // R skips to the next mission at stage 4 and adds 10000 cash, which the
  // reload it starts keeps.
  Record().SetCash(5);
  Tap(Key::R);
  EXPECT_EQ(Record().Cash(), 10005);
  EXPECT_EQ(SaveSystem::LoadPlayer().level, 2);
  EXPECT_EQ(SaveSystem::LoadPlayer().stage, 4);
  EXPECT_EQ(Game().CashUI()->amountShown, 10005);

  const int loads = engine.Scenes().LoadCount();
  Tap(Key::E);
  EXPECT_EQ(engine.Scenes().LoadCount(), loads + 1);
  EXPECT_EQ(SaveSystem::LoadPlayer().level, 3);
}

}  // namespace
}  // namespace hb
