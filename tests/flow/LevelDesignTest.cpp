// The level-design scene: one stage file played on its own, with the normal
// hero, watchers and interface, its reload on the author's edits (--watch)
// and the recording mode.

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "flow/FlowFixture.h"
#include "game/core/JsonReader.h"
#include "game/flow/LevelDesignManager.h"
#include "game/level/DesignedStageFile.h"
#include "game/level/StageLibrary.h"
#include "game/player/Joystick.h"
#include "game/player/ThrowingWeaponPack.h"
#include "game/popups/LossPausePopups.h"
#include "game/popups/PopupLoss.h"
#include "game/scenes/LevelDesignScene.h"
#include "game/security/Guard.h"
#include "game/security/SecurityManager.h"
#include "game/ui/PopupManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace hb {
namespace {

namespace fs = std::filesystem;
using test::FixtureContent;
using test::FlowFixtures;
using test::FlowTest;

// Holds the primary pointer from frame to frame, as a window backend would.
class HeldPointer : public EngineSystem {
 public:
  // The pointer is fed again each frame from the two public fields, so a test presses, drags or
  // releases by changing them between calls to Frames.
  void BeginFrame() override { Input::FeedPointer(held, window); }
  bool held = false;
  Vector2 window{0, 0};
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Text that is not found fails the test but is returned unchanged. Without that check, an edit
  // that no longer matches the fixture would quietly test the unedited stage.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class LevelDesignTest : public FlowTest {
 protected:
  // Each test works on its own copy in the data folder, so edits never reach the fixture file. The
  // copy keeps the file name, because the loader expects the "name" member to match it.
  LevelDesignTest() {
    fs::create_directories(dataFolder);
    stageFile = dataFolder / "watched_yard.json";
    original = ReadText(FlowFixtures() / "designed" / "watched_yard.json");
    std::ofstream(stageFile) << original;
  }

  // The stage file in the level-design scene, started with a record at mission 1.
  void Play(bool watch = false, const SceneModes& modes = {}) {
    // The order matters: the record must be saved before the scene loads, and registering already
    // reads the stage file and throws a JsonError if it does not load. The frame at the end lets
    // the new scene run once before a test looks at it.
    StartServices();
    SaveRecord(1);
    RegisterLevelDesignScene(engine.Scenes(), FixtureContent(), {stageFile, watch}, modes);
    engine.Scenes().LoadSceneNow(kLevelDesignScene);
    Frames(1);
  }
  // The author saves `text`: the file is dated a second on, so that no look
  // at it can take the edit for the old version.
  void Edit(const std::string& text) {
    // The old date is read before the write, which would overwrite it. The unnamed stream is
    // closed at the end of its statement, so the date set afterwards stays. Successive edits are
    // dated one second apart however fast the test runs.
    const fs::file_time_type before = fs::last_write_time(stageFile);
    std::ofstream(stageFile) << text;
    fs::last_write_time(stageFile, before + std::chrono::seconds(1));
  }
  // The new set goes in front of the existing one and ends in a comma, so the result is valid only
  // while the fixture's list is not empty. It holds one set, which makes two.
  std::string WithSecondGuard() const {
    return Replaced(original, R"(  "guardSets": [)", R"(  "guardSets": [
    {"position": [3, 0, 9], "patrolPoints": [{"position": [0, 0, 0], "isSpawnPoint": true}, {"position": [-2, 0, 0]}]},)");
  }
  std::string WithBadWidth() const { return Replaced(original, R"("width": 12)", R"("width": "wide")"); }

  // The instances are looked up on each call and not kept, so a test gets the current ones after
  // the scene has been loaded again.
  LevelDesignManager& Manager() { return *LevelDesignManager::Instance(); }
  SecurityManager& Security() { return *SecurityManager::Instance(); }
  PopupLoss& Loss() { return *PopupManager::Instance()->GetPopup<PopupLoss>(); }
  int Loads() { return engine.Scenes().LoadCount(); }
  // Counts the sets in the stage data being played, not the guards in the scene, so it tells which
  // version of the file is in use.
  size_t DesignedGuardSets() { return Manager().stage->Data().Sets<GuardSetData>().size(); }
  // Where the hero waits: half a bridge before the way in.
  Vector3 BeforeTheWayIn() {
    const Vector3 start = Level().SectionDatas.front().startPoint;
    return {start.x, 0, start.z - Bridge() * 0.5f};
  }
  // Also finds the panel while it is switched off, which the watch test needs to check that no
  // error is shown.
  Entity* ErrorPanel() { return ActiveScene().Find(LevelDesignPaths::kStageFileError); }
  std::string ErrorShown() {
    Entity* message = ActiveScene().Find(LevelDesignPaths::kStageFileErrorText);
    return message != nullptr ? message->GetComponent<Text>()->text : std::string();
  }

  fs::path stageFile;
  std::string original;
};

TEST_F(LevelDesignTest, AGuardThatSeesTheHeroKillsHimTheDeathChangesNothingAndReviveStartsTheStageOver) {
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
  Play();
  EXPECT_TRUE(Game().IsInLevelDesignMode());
  EXPECT_EQ(Game().GetMovementProtocol(), MovementProtocol::InStage) << "the stage is played at once";
  ASSERT_EQ(Level().SectionDatas.size(), 1u);
  EXPECT_EQ(Hero().Transf().Position(), BeforeTheWayIn());
  // The guard set put its guard on its spawn point, facing its yaw; the
  // security starts it half a second in.
  ASSERT_EQ(Security().StageSecurityAgents.size(), 1u);
  auto* guard = dynamic_cast<Guard*>(Security().StageSecurityAgents[0].Get());
  ASSERT_NE(guard, nullptr);
  // The spawn point is given in stage coordinates, so the section offset is added to compare it
  // with the world position. The guard already stands there in the first frame but is inactive
  // until the security starts.
  EXPECT_NEAR(glm::distance(guard->Transf()->Position(), Vector3(-2, 0, 6) + Level().sectionOffsets[0]), 0, 1e-2f);
  EXPECT_FALSE(guard->GetEntity().ActiveSelf());
  // A little more than the half second before the start, so the guard is certain to be active by
  // then.
  RunSeconds(0.6);
  ASSERT_EQ(Security().Guards().size(), 1u);
  EXPECT_TRUE(guard->GetEntity().ActiveSelf());

  // The hero steps into the guard's way, in front of him.
  const Vector3 at = guard->Transf()->Position();
  Hero().Transf().SetPosition({at.x + 2.5f, 0, at.z});
  // The wait ends with the hero's death or after 600 frames, so a guard that never shoots fails
  // the assertion below instead of hanging the test.
  for (int frame = 0; frame < 600 && !Hero().IsDead; ++frame) Frames(1);
  ASSERT_TRUE(Hero().IsDead) << "the guard saw the hero and shot him";
  EXPECT_TRUE(Security().Detected());

  // The death ends nothing: no loss is reported, the record and the phase
  // stay; the loss popup comes up, as its buttons start the stage over.
  const int32_t cash = Record().Cash();
  // Cash and load count are taken after the death but before the popup comes up, so anything
  // booked or reloaded in the next 0.6 seconds would show as a difference.
  const int loads = Loads();
  RunSeconds(0.6);
  EXPECT_TRUE(Loss().IsShowing());
  EXPECT_TRUE(Events("level_end").empty());
  EXPECT_EQ(Record().Cash(), cash);
  EXPECT_EQ(Game().GetMovementProtocol(), MovementProtocol::InStage);
  EXPECT_EQ(Loads(), loads);
  EXPECT_TRUE(Hero().IsDead);

  ASSERT_TRUE(ui.TapButton(LossPausePaths::kReviveButton));
  // The tap only asks for the reload; the frames that follow carry it out and let the new scene
  // run.
  Frames(2);
  EXPECT_EQ(Loads(), loads + 1) << "revive loads the scene again";
  EXPECT_FALSE(Hero().IsDead);
  EXPECT_EQ(Hero().Transf().Position(), BeforeTheWayIn());
  EXPECT_FALSE(Loss().IsShowing());
  EXPECT_EQ(Game().GetMovementProtocol(), MovementProtocol::InStage);
  EXPECT_EQ(Record().Cash(), cash);

  // The retry button starts it over too: there is no mission section to retry.
  Hero().Die();
  RunSeconds(0.6);
  ASSERT_TRUE(Loss().IsShowing());
  ASSERT_TRUE(ui.TapButton(LossPausePaths::kRetryButton));
  Frames(2);
  // Both counts start from the same base taken before the first tap, so this is one load for
  // revive and one for retry.
  EXPECT_EQ(Loads(), loads + 2);
  EXPECT_FALSE(Hero().IsDead);
}

TEST_F(LevelDesignTest, AThrowingWeaponPackLiesAtEveryWeaponPlacementPointAndNoSwordPickup) {
  Play();
  const std::vector<Vector3> placements = {{-3, 0, 2}, {4, 0, 9}};
  ASSERT_EQ(Manager().weaponPacks.size(), placements.size());
  for (size_t i = 0; i < placements.size(); ++i) {
    SCOPED_TRACE(i);
    ThrowingWeaponPack* pack = Manager().weaponPacks[i].Get();
    ASSERT_NE(pack, nullptr);
    EXPECT_NEAR(glm::distance(pack->GetTransform().Position(), placements[i] + Level().sectionOffsets[0]), 0, 1e-4f);
    const int32_t shown = pack->WeaponIndex();
    // Which weapon a pack shows is left open; only the range is checked, and then that exactly the
    // mesh with that index is on and the others are off.
    ASSERT_GE(shown, 0) << "every pack shows a weapon";
    ASSERT_LT(shown, ThrowingWeaponPack::WeaponCount());
    for (int32_t w = 0; w < ThrowingWeaponPack::WeaponCount(); ++w)
      EXPECT_EQ(pack->weaponMeshObjs[w]->ActiveSelf(), w == shown) << "weapon " << w;
  }
  int swords = 0;
  ActiveScene().ForEachEntity([&](Entity& entity) {
    if (entity.CompareTag("Sword")) ++swords;
    return true;
  });
  EXPECT_EQ(swords, 0) << "the placement points hold the packs, not the level builder's sword pickups";
}

TEST_F(LevelDesignTest, AStageFileThatDoesNotLoadIsRefusedNamingTheFileTheFieldAndTheExpectation) {
  struct Case {
    const char* name;
    std::string text;
    std::string field;
    std::string expected;
  };
  const Case cases[] = {
      {"a text for a number", WithBadWidth(), "environment.platforms[0].width", "expected a number"},
      {"a misspelt member", Replaced(original, R"("guardSets")", R"("guardSet")"), "guardSet", "expected"},
      {"another name", Replaced(original, R"("name": "watched_yard")", R"("name": "yard")"), "name",
       "expected \"watched_yard\" (the file's name)"},
      {"cut short", original.substr(0, original.size() / 2), "", "line"},
  };
  StartServices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(stageFile) << c.text;
    // A scene manager of its own for each case makes the last check meaningful: a file that is
    // refused must leave the scene unregistered, and nothing registered by another case can hide
    // that.
    SceneManager scenes(engine.Routines());
    try {
      RegisterLevelDesignScene(scenes, FixtureContent(), {stageFile, true});
      ADD_FAILURE() << "the file was taken";
    } catch (const JsonError& error) {
      EXPECT_EQ(error.File(), stageFile.string());
      // The path names the offending member from the root of the file. For the text cut short it
      // is empty, because the text breaks off before it can be read as members, and the problem
      // gives a line instead.
      EXPECT_EQ(error.Path(), c.field);
      EXPECT_NE(error.Problem().find(c.expected), std::string::npos) << error.what();
    }
    EXPECT_FALSE(scenes.IsRegistered(kLevelDesignScene));
  }
}

TEST_F(LevelDesignTest, WatchReloadsAGoodEditAndKeepsTheLastGoodStageWithItsErrorOnScreenOnABadOne) {
  Play(true);
  ASSERT_NE(ErrorPanel(), nullptr);
  EXPECT_FALSE(ErrorPanel()->ActiveSelf());
  const int loads = Loads();
  RunSeconds(0.5);
  EXPECT_EQ(Loads(), loads) << "an untouched file is left alone";

  Edit(WithSecondGuard());
  // 0.3 seconds are enough for the watcher to notice the new date and for the scene to load again.
  RunSeconds(0.3);
  EXPECT_EQ(Loads(), loads + 1) << "a good edit loads the scene again";
  EXPECT_EQ(DesignedGuardSets(), 2u);
  // The reload starts the security over, so its half second has to pass again before both guards
  // are counted.
  RunSeconds(0.6);
  EXPECT_EQ(Security().Guards().size(), 2u) << "the new guard patrols";

  Edit(WithBadWidth());
  RunSeconds(0.3);
  EXPECT_EQ(Loads(), loads + 1) << "a bad edit does not reload";
  // The bad text is made from the unedited stage with its single guard set, so a count of two
  // proves that nothing of it was taken over.
  EXPECT_EQ(DesignedGuardSets(), 2u);
  EXPECT_EQ(Security().Guards().size(), 2u) << "the last good stage is still played";
  ASSERT_TRUE(ErrorPanel()->ActiveInHierarchy());
  const std::string shown = ErrorShown();
  EXPECT_NE(shown.find(stageFile.string()), std::string::npos) << shown;
  EXPECT_NE(shown.find("environment.platforms[0].width"), std::string::npos) << shown;
  EXPECT_NE(shown.find("expected a number"), std::string::npos) << shown;

  // Starting the stage over plays the last good version and still shows why the newest did not load.
  Manager().Retry();
  // The stage file on disk is still the bad one here, so this reload has to use the version kept
  // in memory.
  Frames(2);
  EXPECT_EQ(Loads(), loads + 2);
  EXPECT_EQ(DesignedGuardSets(), 2u);
  EXPECT_TRUE(ErrorPanel()->ActiveInHierarchy());
  EXPECT_EQ(ErrorShown(), shown);

  Edit(original);
  RunSeconds(0.3);
  EXPECT_EQ(Loads(), loads + 3);
  EXPECT_EQ(DesignedGuardSets(), 1u);
  EXPECT_FALSE(ErrorPanel()->ActiveSelf()) << "a good edit replaces the error";
}

TEST_F(LevelDesignTest, AStageFileThatGoesMissingKeepsItsLastGoodStageUntilItIsBack) {
  using Change = DesignedStageFile::Change;
  DesignedStageFile file(stageFile, FixtureContent()->stages->Models());
  // Holding this pointer keeps the first stage alive, so a newly loaded one cannot get the same
  // address and the comparisons below are reliable.
  const std::shared_ptr<const StageAsset> first = file.Stage();
  EXPECT_EQ(file.Poll(), Change::None);

  fs::remove(stageFile);
  EXPECT_EQ(file.Poll(), Change::Failed);
  EXPECT_EQ(file.Stage(), first);
  EXPECT_NE(file.Error().find(stageFile.string() + ": cannot be opened"), std::string::npos) << file.Error();
  // A failure is reported once, at the change; the next look finds the file in the same state and
  // reports nothing, so the error is not raised again at each poll.
  EXPECT_EQ(file.Poll(), Change::None) << "a file still missing is not read again";

  std::ofstream(stageFile) << original;
  // The text is the same as before the removal, yet its return counts as a change: the file is
  // read again into a new stage object and the error is cleared.
  EXPECT_EQ(file.Poll(), Change::Loaded);
  EXPECT_NE(file.Stage(), first);
  EXPECT_TRUE(file.Error().empty());
}

TEST_F(LevelDesignTest, RecordingHidesTheJoystickGraphicWhileTheJoystickStillDrivesTheHero) {
  HeldPointer& pointer = engine.AddSystem(std::make_unique<HeldPointer>());
  engine.AddSystem(std::make_unique<UiSystem>());
  const SceneModes recording{.recording = true};
  for (const char* scene : {"Gameplay", kLevelDesignScene}) {
    SCOPED_TRACE(scene);
    StartServices();
    SaveRecord(1);
    RegisterGameScenes(engine.Scenes(), FixtureContent(), recording);
    RegisterLevelDesignScene(engine.Scenes(), FixtureContent(), {stageFile}, recording);
    engine.Scenes().LoadSceneNow(scene);
    Frames(1);
    EXPECT_TRUE(Game().IsInRecordingMode());
    Joystick& joystick = *Joystick::Instance();
    const Vector3 before = Hero().Transf().Position();
    // A finger down at the middle of the screen, dragged towards its bottom: the hero walks to -z.
    pointer.window = Canvas::CanvasToWindow({540, 960});
    pointer.held = true;
    // One frame passes with the finger at the middle, so the press begins there and the next
    // position, 200 canvas units lower, counts as a drag.
    Frames(1);
    pointer.window = Canvas::CanvasToWindow({540, 760});
    Frames(20);
    EXPECT_TRUE(joystick.pressed);
    EXPECT_FALSE(joystick.joystickUIObj->ActiveSelf()) << "the graphic stays hidden";
    EXPECT_LT(Hero().Transf().Position().z, before.z - 0.3f) << "the joystick drives the hero";
    // The finger is lifted and a frame run, so the next scene in the loop starts without a press
    // held over from this one.
    pointer.held = false;
    Frames(1);
  }
}

}  // namespace
}  // namespace hb
