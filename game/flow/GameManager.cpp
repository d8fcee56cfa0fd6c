/*
 * Drives a mission as a chain of scene events and timed routines that share two pieces of state,
 * the phase in movementProtocol and the index in section. Start loads the player record and takes
 * the intro path or the normal one; both build the level and prepare its first section. Section
 * events then move the mission on: an exit pays the hero, reports a stage that had enemies, and
 * prepares the next section or, at a rescue, starts the end ride. The reward popup's event leads
 * to the reload. Progress crosses scenes through the saved record, so changes must be saved before
 * a load.
 */
#include "game/flow/GameManager.h"

#include "engine/core/CaptureNames.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DeveloperMode.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerDataManager.h"
#include "game/flow/SceneLoading.h"
#include "game/level/EnvironmentSetup.h"
#include "game/level/LevelManager.h"
#include "game/player/GameplayVehicle.h"
#include "game/player/Joystick.h"
#include "game/player/MoneyDropGenerator.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovementController.h"
#include "game/popups/PopupLoss.h"
#include "game/popups/PopupPause.h"
#include "game/popups/PopupVictory.h"
#include "game/popups/StageResultUI.h"
#include "game/prefabs/Skin.h"
#include "game/security/SecurityManager.h"
#include "game/security/StageStatistics.h"
#include "game/services/AdManager.h"
#include "game/services/AdMediationHelper.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionEventManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/CashUI.h"
#include "game/ui/FadingSceneTransition.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace hb {

namespace {

constexpr const char* kGameplayScene = "Gameplay";
constexpr const char* kMainMenuScene = "MainMenu";
// Seconds between the end of the stage and the hero's ride, and from the ride
// to the victory popup.
constexpr float kRideDelay = 1;
constexpr float kCloseupTime = 2;
// Seconds the intro vehicle waits before riding away, and the intro's length.
constexpr float kIntroRideDelay = 2;
// Longer than kIntroRideDelay on purpose of the sequence: with 2 and 3 seconds the vehicle is seen
// riding for one second before the fade begins.
constexpr float kIntroTime = 3;
// The vehicle leaves this long after the victory popup closes; the scene
// reloads after reloadDelay, with the loading bar up for at least reloadMinTime.
constexpr float kRewardRideDelay = 0.5f;
constexpr float kReloadDelay = 2.5f;
constexpr float kReloadMinTime = 1;
// The loading panel shows this long before the load starts.
constexpr float kLoadingPanelLead = 0.2f;
// Cash of the developer money key.
constexpr int32_t kDeveloperCash = 10000;
constexpr int32_t kPermanentChasingStage = 4;

// These helpers look the instance up at each call and may return nullptr, so callers test the
// result instead of keeping the pointer across a scene load.
LevelManager* LevelBuilder() { return LevelManager::Instance(); }

Player* Hero() { return Player::Instance(); }

SecurityManager* Security() { return SecurityManager::Instance(); }

void ReleaseJoystick() {
  if (Joystick* joystick = Joystick::Instance()) joystick->Release();
}

}  // namespace

// ---- properties ----

int32_t GameManager::Level() const { return PlayerDataManager::PlayerData().level; }
// Changes the record in memory only; the file follows at the next PlayerDataManager::SaveData.
void GameManager::SetLevel(int32_t level) { PlayerDataManager::PlayerData().level = level; }
int32_t GameManager::Stage() const { return PlayerDataManager::PlayerData().stage; }
void GameManager::SetStage(int32_t stage) { PlayerDataManager::PlayerData().stage = stage; }

const SectionData* GameManager::CurrentSectionData() const {
  const std::vector<SectionData>& sections = LevelSections::Get().Sections();
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  // ExitSection can step past the last entry, so callers must expect nullptr.
  return section >= 0 && static_cast<size_t>(section) < sections.size() ? &sections[section] : nullptr;
}

std::string GameManager::UsedSkinName(int32_t skin) {
  std::string name(SkinName(static_cast<Skin>(skin)));
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// ---- start-up ----

void GameManager::Awake() {
  Subscribe<SectionEntered>(*this, [this](const SectionEntered&) { EnterSection(); });
  Subscribe<SectionExited>(*this, [this](const SectionExited&) { ExitSection(); });
  Subscribe<InterstitialAsked>(*this, [](const InterstitialAsked& asked) {
    AdManager::FSLocation = asked.location;
    AdManager::ShowInterstitial();
  });
  Subscribe<HeroOutOfLives>(*this, [this](const HeroOutOfLives& loss) {
    // The loss is reported before the popup opens, while isRetryUsed still describes the attempt
    // that was lost; choosing retry there sets it to true.
    SendLevelEndEvent(false);
    PopupManager::OpenPopup<PopupLoss>(loss.lossPopupDelay);
  });
  Subscribe<HeroRevived>(*this, [this](const HeroRevived&) { SetIsReviveUsed(true); });
  Subscribe<DesignedStageEnded>(*this, [this](const DesignedStageEnded& end) { EndStage(end.won); });
  Subscribe<CashCounted>(*this, [this](const CashCounted& cash) { IncreaseCashUI(cash.amount, cash.hideAfter); });
  Subscribe<RetryChosen>(*this, [this](const RetryChosen&) { Retry(); });
  Subscribe<PauseClosed>(*this, [this](const PauseClosed&) { Resume(); });
  Subscribe<MainMenuChosen>(*this, [this](const MainMenuChosen& chosen) { LoadMainMenuAsync(0, chosen.minLoadTime); });
  Subscribe<MovementProtocolAsked>(*this,
                                   [this](const MovementProtocolAsked& asked) { movementProtocol = asked.protocol; });
  Subscribe<VictoryShown>(*this, [this](const VictoryShown&) { movementProtocol = hb::MovementProtocol::InStasis; });
  Subscribe<RewardClaimed>(*this, [this](const RewardClaimed&) { OnPopupLevelRewardClosed(); });
}

void GameManager::Start() {
  ReadRemoteParameters();
  if (AdMediationHelper* ads = AdMediationHelper::Instance()) ads->ShowBanner();
  PlayerDataManager::LoadData();
  // The reset has to follow LoadData, which would otherwise bring the old values back. The stage,
  // emblems and retries start afresh with the scene, while level and cash keep their loaded
  // values.
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  data.stage = permanentChasing ? kPermanentChasingStage : 1;
  data.goodEmblems = 0;
  data.evilEmblems = 0;
  data.retriesUsed = 0;
  Log::Info("done step 1");
  if (PopupManager* popups = PopupManager::Instance())
    if (PopupPause* pause = popups->GetPopup<PopupPause>()) pause->InitSettings();
  Log::Info("done step 2");
  // The intro test comes first, so an unfinished intro plays even in level-design mode. With the
  // intro done, that mode skips NormalStart, and no level is built from here.
  if (!data.introComplete) {
    CommonSetUp();
    StartRoutine(IFirstTimeStart());
  } else if (!isInLevelDesignMode) {
    NormalStart();
  }
}

void GameManager::NormalStart() {
  Log::Info("done step 3");
  CommonSetUp();
  if (Player* hero = Hero()) hero->InitGameplay();
  Log::Info("done step 7");
  StartNewLevel();
}

void GameManager::CommonSetUp() {
  Log::Info("done step r");
  if (cashUI) cashUI->Init();
  Log::Info("done step 5");
  if (PopupManager* popups = PopupManager::Instance())
    if (PopupVictory* victory = popups->GetPopup<PopupVictory>()) victory->Init();
  Log::Info("done step 6");
}

void GameManager::ReadRemoteParameters() {
  // Start tries this once and Update repeats it each frame until the fetch is done, after which
  // the values are copied a single time. The acquire load pairs with a release store of the flag,
  // making parameters written before that store visible here.
  if (remoteParametersRead || !RemoteConfigManager::dataFetched.load(std::memory_order_acquire)) return;
  hasEndgameFS = RemoteConfigManager::parameters.hasEndgameFS;
  LevelManager::HasNewBeginningStages = RemoteConfigManager::parameters.hasNewBeginningStages;
  LevelManager::HasShorterMissions = RemoteConfigManager::parameters.hasShorterMissions;
  remoteParametersRead = true;
}

Routine GameManager::IFirstTimeStart() {
  // Must run before the vehicle is used, because BuildLevel is what sets EndGameVehicle. The phase
  // is still its initial InStasis, and stays so until the end of this routine.
  BuildLevel();
  if (EndGameVehicle) {
    EndGameVehicle->ShowForIntro();
    EndGameVehicle->RideAway(kIntroRideDelay);
  }
  co_await Seconds(kIntroTime);
  // While the screen is black the showcase goes and the hero stands on the
  // middle of the first bridge.
  const auto covered = [this] {
    if (EndGameVehicle) EndGameVehicle->HideAfterIntro();
    // Half a bridge is taken off the start of section 0: with startPoint.z at 100 and a bridge of
    // 20, the hero stands at z 90, at height 0.
    if (const SectionData* first = CurrentSectionData(); first != nullptr && Hero() != nullptr)
      Hero()->Transf().SetPosition(
          {first->startPoint.x, 0, first->startPoint.z - LevelSections::Get().BridgeLength() * 0.5f});
  };
  if (fadingSceneTransition)
    fadingSceneTransition->FadeInAndOut(covered);
  else
    covered();
  // The fade is not awaited, so the hero and the section are set up right after it is started.
  if (Player* hero = Hero()) {
    hero->StartLevel();
    hero->InitGameplay();
  }
  PrepareSection();
  movementProtocol = hb::MovementProtocol::InBridge;
  // Only the record in memory is marked; a later save, such as the one in GiveMoney, carries it to
  // the file.
  PlayerDataManager::PlayerData().introComplete = true;
}

void GameManager::StartNewLevel() {
  // The index goes back to 0 before PrepareSection, which opens and sets up whatever section it
  // points to.
  section = 0;
  BuildLevel();
  Log::Info("done step 8");
  if (stageText) stageText->text = fmt::format("Mission {}", Level());
  // The handle is kept so that PrepareSection can stop this showing and start the label again for
  // a stage.
  stageTextRoutine = StartRoutine(IShowStageText());
  Log::Info("done step 9");
  movementProtocol = hb::MovementProtocol::InBridge;
  PrepareSection();
  Log::Info("done step 10");
  SoundManager::ToggleBGMusic(true);
  Log::Info("done step 11");
  if (Player* hero = Hero()) hero->StartLevel();
  Log::Info("done step 12");
  isRetryUsed = false;
  isReviveUsed = false;
}

Routine GameManager::IShowStageText() {
  if (!stageText) co_return;
  Entity& label = stageText->GetEntity();
  CanvasGroup* group = label.GetComponent<CanvasGroup>();
  label.SetActive(true);
  // A showing stopped in the middle of its fade leaves the group partly transparent, so the alpha
  // is put back to 1 each time. Without a CanvasGroup the label does not fade and simply
  // disappears at the end.
  if (group != nullptr) group->alpha = 1;
  co_await Seconds(labelShowTime);
  // The fraction of the fade turns into its opposite: at 0.25 the alpha is 0.75. Capturing locals
  // by reference works because the routine's frame stays alive while it awaits.
  co_await Over(labelFadeTime, [&](float fraction) {
    if (group != nullptr) group->alpha = 1 - fraction;
  });
  label.SetActive(false);
}

// ---- sections ----

void GameManager::PrepareSection() {
  LevelManager* level = LevelBuilder();
  // Switching this collider off opens the way in; EnterSection switches it on again once the hero
  // has passed.
  if (level != nullptr) level->ToggleBridgeCollider(1, false);
  const SectionData* current = CurrentSectionData();
  // A section without enemies keeps the previous stage number and gets neither watchers nor a
  // label.
  if (current == nullptr || !current->hasEnemies()) return;
  // The stage number is set first, since the watchers below are placed for Stage().
  SetStage(current->stageNum);
  if (SecurityManager* security = Security()) {
    security->PlaceStageWatchers(Stage());
    security->StartStage();
  }
  if (Level() >= 2) {
    // The earlier showing must end first, or it would hide the label under the new one. With the
    // default times, a run begun 1.5 seconds ago would switch the label off after one second.
    StopRoutine(stageTextRoutine);
    stageTextRoutine = StartRoutine(IShowStageText());
  }
}

void GameManager::EnterSection() {
  if (LevelManager* level = LevelBuilder()) level->ToggleBridgeCollider(1, true);
  movementProtocol = hb::MovementProtocol::InStage;
  const SectionData* current = CurrentSectionData();
  if (current == nullptr || !current->hasEnemies()) return;
  // SendLevelEndEvent measures the stage's duration from here. A retried stage that is entered
  // again restarts the clock, so its time covers the latest attempt.
  stageStartTime = Time::GameTime();
  SendLevelStartEvent();
}

void GameManager::ExitSection() {
  movementProtocol = hb::MovementProtocol::InBridge;
  if (Player* hero = Hero()) GiveMoney(hero->Transf().Position(), bridgeMoneyReward);
  const SectionData* current = CurrentSectionData();
  if (current != nullptr && current->hasEnemies()) {
    // Has to come before PrepareSection and the resets below: the event reads the stage number and
    // the retry and revive flags, which still belong to the stage just left.
    SendLevelEndEvent(true);
    // The rescue ends the mission, so the method returns without advancing section or preparing
    // another one.
    if (current->sectionType == SectionType::MissionRescue) {
      SoundManager::ToggleEndStageVictorySound(true);
      EndLevel();
      return;
    }
    StartRoutine(IGlideCameraToNextStage());
    // Receives the index of the section just left, as section is advanced further down.
    if (PlayerMovementController* movement = Hero() != nullptr ? Hero()->MovementController() : nullptr)
      movement->MoveToMidBridge(section);
    SoundManager::PlayStageVictorySound();
    if (SecurityManager* security = Security(); security != nullptr && stageResultUI) {
      // The rating is taken before PrepareSection starts the next stage on the same
      // SecurityManager.
      const SecurityRating rating = security->GetRating();
      stageResultUI->Show(rating.guardsSpared, rating.guardsKilled, rating.detected);
    }
  }
  section += 1;
  PrepareSection();
  isRetryUsed = false;
  isReviveUsed = false;
}

Routine GameManager::IGlideCameraToNextStage() {
  ReleaseJoystick();
  movementProtocol = hb::MovementProtocol::InStasis;
  LevelManager* level = LevelBuilder();
  const std::vector<Ref<Entity>>* environments = level != nullptr ? &level->EnvironmentTransfs() : nullptr;
  // Yields nullptr for an index out of range, an environment that is gone or one without
  // EnvironmentSetup, so the caller has one test to make.
  const auto stageCam = [&](size_t index) -> Entity* {
    if (environments == nullptr || index >= environments->size() || !(*environments)[index]) return nullptr;
    const EnvironmentSetup* setup = (*environments)[index]->GetComponent<EnvironmentSetup>();
    return setup != nullptr ? setup->stageCam.Get() : nullptr;
  };
  // The first stage's camera is the one that renders; the others mark places.
  Ref<Entity> camera = stageCam(0);
  // Stages count from 1 and environments from 0, so a Stage() of 1 picks index 1, the second
  // environment.
  Entity* target = stageCam(static_cast<size_t>(std::max(Stage(), 0)));
  if (!camera || target == nullptr) {
    // Without both cameras the glide is skipped, but the phase is still restored below, so the
    // hero is not left in InStasis.
    Log::Warning("GameManager: no stage camera to glide from stage {}", Stage());
  } else {
    gliding = true;
    // Both ends are copied before the first wait, so the path stays fixed and the raw target
    // pointer is not needed afterwards. The camera is a Ref and is tested again at each step, as
    // it may be destroyed meanwhile.
    const Vector3 p0 = camera->GetTransform().Position();
    const Vector3 p1 = target->GetTransform().Position();
    // Linear blend: going from z 0 to z 40, a fraction of 0.25 puts the camera at z 10.
    co_await Over(kGlideTime, [&](float fraction) {
      if (camera) camera->GetTransform().SetPosition(p0 + (p1 - p0) * fraction);
    });
    if (camera) camera->GetTransform().SetPosition(p1);
    gliding = false;
  }
  // A pause that began during the glide stored InStasis; the hero is free once
  // both the glide and the pause are over.
  if (paused)
    protocolBeforePause = hb::MovementProtocol::InBridge;
  else
    movementProtocol = hb::MovementProtocol::InBridge;
}

void GameManager::GiveMoney(const Vector3& position, int32_t amount) {
  // Tripled before anything uses it, so the balance, the security total and the money drop agree:
  // a reward of 100 counts as 300 in all three.
  if (Player* hero = Hero(); hero != nullptr && hero->Stonks()) amount *= 3;
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  // The new balance is saved at once, so money already paid does not depend on the mission being
  // finished.
  data.SetCash(data.Cash() + amount);
  PlayerDataManager::SaveData();
  if (SecurityManager* security = Security()) security->MoneyCollected += amount;
  if (MoneyDropGenerator* drops = MoneyDropGenerator::Instance()) drops->DropMoney(position, amount);
}

// ---- analytics ----

void GameManager::SendLevelStartEvent() {
  const StageStatistics stage = CurrentStageStatistics(Stage());
  CloudServicesManager::SendLevelStartEvent(Level(), Stage(), stage.enemies, stage.killableEnemies,
                                            UsedSkinName(PlayerDataManager::PlayerData().equippedSkin), isRetryUsed);
}

void GameManager::SendLevelEndEvent(bool won) {
  const int64_t duration = AnalyticsManager::WholeSeconds(Time::GameTime() - stageStartTime);
  Log::Info("level end - {}{}{}", isRetryUsed ? "retry - " : "start - ", isReviveUsed ? "revive - " : "no revive - ",
            duration);
  const StageStatistics stage = CurrentStageStatistics(Stage());
  CloudServicesManager::SendLevelEndEvent(
      won, Level(), Stage(), stage.kills, stage.stealthPass, stage.enemies, stage.killableEnemies, stage.moneyCollected,
      UsedSkinName(PlayerDataManager::PlayerData().equippedSkin), stage.detected, duration, isRetryUsed, isReviveUsed);
  // The mission win goes out only with the last stage of levels up to 5. With three stage setups,
  // winning stage 3 of level 5 sends it, while stage 2 or level 6 does not.
  if (won && Stage() == LevelSections::Get().StageSetupCount() && Level() <= 5) {
    Log::Info("sending level win event");
    CloudServicesManager::SendLevelWinEvent(Level());
    if (AttributionEventManager* attribution = AttributionEventManager::Instance())
      attribution->SendLevelWinEvent(Level());
  }
}

// ---- end of the mission ----

void GameManager::EndLevel() {
  // Replaces the InBridge that ExitSection has just set, so the player cannot steer during the end
  // ride.
  movementProtocol = hb::MovementProtocol::InStasis;
  ReleaseJoystick();
  if (PlayerMovementController* movement = Hero() != nullptr ? Hero()->MovementController() : nullptr)
    movement->MoveToEndBridge();
  for (Ref<Entity>& entity : hideInEndgameObjs)
    if (entity) entity->SetActive(false);
  SoundManager::PlayGirlEscapedSound();
  SoundManager::PlayHeroRideVictorySound();
  SoundManager::ToggleBGMusic(false);
  PlayerDataManager::PlayerData().alreadyRevived = false;
  StartRoutine(IRide(kRideDelay));
}

Routine GameManager::IRide(float delay) {
  // The victory popup opens three seconds after EndLevel: one second until the hero is hidden and
  // the close-up shown, then two more. The mission goes on when the popup raises RewardClaimed.
  co_await Seconds(delay);
  if (Player* hero = Hero()) hero->GetEntity().SetActive(false);
  if (EndGameVehicle) EndGameVehicle->ShowCloseupView();
  co_await Seconds(kCloseupTime);
  PopupManager::OpenPopup<PopupVictory>(0);
}

void GameManager::OnPopupLevelRewardClosed() {
  if (EndGameVehicle) EndGameVehicle->RideAway(kRewardRideDelay);
  PlayerDataManager::SaveData();
  StartRoutine(ILoadScene(true, kReloadDelay, kReloadMinTime));
}

void GameManager::LoadMainMenuAsync(float delay, float minTime) {
  // Saved here because ILoadScene saves by itself only on a reload.
  PlayerDataManager::SaveData();
  StartRoutine(ILoadScene(false, delay, minTime));
}

Routine GameManager::ILoadScene(bool reload, float delay, float minTime) {
  // The next scene's Start reads the record from the file, so the save must come before the load.
  if (reload) PlayerDataManager::SaveData();
  co_await Seconds(delay);
  if (hasEndgameFS) {
    // The prefix tells the two loads apart: level 3, stage 2 gives "load_mission_3_2" on a reload
    // and "load_main_menu_3_2" on the way to the menu.
    AdManager::FSLocation = fmt::format("{}{}_{}", reload ? "load_mission_" : "load_main_menu_", Level(), Stage());
    AdManager::ShowInterstitial();
  }
  if (loadingPanel) loadingPanel->SetActive(true);
  co_await Seconds(kLoadingPanelLead);
  std::shared_ptr<AsyncOperation> load = Engine::Current().Scenes().LoadAsync(reload ? kGameplayScene : kMainMenuScene);
  if (!load) co_return;
  // Holds the loaded scene back until ILoadingBar has finished, so the switch cannot cut the bar
  // or its minimum time short. Setting the flag to true afterwards lets the scene take over.
  load->allowSceneActivation = false;
  co_await ILoadingBar(load, minTime, loadingProgressFill);
  load->allowSceneActivation = true;
}

void GameManager::SetupEndGameDancePosition(const Vector3& position) {
  // Only x and z follow the given point; the height is always 0.
  if (endgameDancePack) endgameDancePack->GetTransform().SetPosition({position.x, 0, position.z});
}

// ---- retry and pause ----

void GameManager::Retry() {
  movementProtocol = hb::MovementProtocol::InBridge;
  // Since section is unchanged, this opens and sets up the same section again, with its watchers
  // placed anew.
  PrepareSection();
  if (Player* hero = Hero()) hero->StartLevel();
  if (LevelManager* level = LevelBuilder()) level->ResetMoveableObjects();
  // Stays set until the section is left or a new level starts, so the events of the repeated
  // attempt are reported as a retry.
  isRetryUsed = true;
}

void GameManager::PauseGame() {
  SoundManager::PlayButtonTapSound();
  // The phase must be stored before it is overwritten, or Resume would restore InStasis and the
  // hero could not move. For the same reason each pause needs its Resume before the next one.
  protocolBeforePause = movementProtocol;
  movementProtocol = hb::MovementProtocol::InStasis;
  paused = true;
  ReleaseJoystick();
  PopupManager::OpenPopup<PopupPause>(0);
}

void GameManager::Resume() {
  // If the glide is still running, InStasis comes back here and the glide frees the hero when it
  // ends. If it ended during the pause, it has already put InBridge into protocolBeforePause.
  paused = false;
  movementProtocol = protocolBeforePause;
}

// ---- developer keys ----

void GameManager::Update() {
  ReadRemoteParameters();
  if (DeveloperMode::keysEnabled) DeveloperKeys();
}

void GameManager::DeveloperKeys() {
  hb::PlayerData& data = PlayerDataManager::PlayerData();
  SceneManager& scenes = Engine::Current().Scenes();
  if (Input::GetKeyDown(Key::D)) {
    data.stage = 1;
    Retry();
  } else if (Input::GetKeyDown(Key::E)) {
    data.level += 1;
    PlayerDataManager::SaveData();
    scenes.LoadScene(kGameplayScene);
  }
  if (Input::GetKeyDown(Key::R)) {
    // The money goes in before the save: the same key reloads the scene, which
    // reads the record back from the file.
    data.SetCash(data.Cash() + kDeveloperCash);
    IncreaseCashUI(kDeveloperCash, true);
    data.level += 1;
    data.stage = kPermanentChasingStage;
    PlayerDataManager::SaveData();
    scenes.LoadScene(kGameplayScene);
  }
  if (Input::GetKeyDown(Key::C)) Capture();
  // 1 to 5 give the skills in Skill order (Invisibility, Armor, MoneyX3, Revive, HermesSandals).
  for (int k = 0; k < 5; ++k)
    if (Player* hero = Hero(); hero != nullptr && Input::GetKeyDown(static_cast<Key>(static_cast<int>(Key::Num1) + k)))
      hero->ActivateSkill(static_cast<hb::Skill>(k));
}

// Takes the higher of the counter and the folder's last number, plus one: a counter of 2 with
// NextCaptureNumber at 7 gives 7, a counter of 9 gives 10.
void GameManager::Capture() {
  // On from the pictures already in the folder, so no earlier capture is replaced.
  captureIndex = std::max(captureIndex, NextCaptureNumber(DataFolder::Path()) - 1) + 1;
  const std::string name = CaptureName(captureIndex);
  Renderer* renderer = Renderer::Current();
  if (renderer == nullptr) {
    Log::Warning("Screenshot {} not captured: no renderer draws a picture", name);
    return;
  }
  if (renderer->CaptureScreenshot((DataFolder::Path() / name).string())) Log::Info("Screenshot captured");
}

// ---- the rest ----

void GameManager::EndStage(bool won) {
  Log::Warning("GameManager: EndStage({}) belongs to the level-design mode, which this scene does not run", won);
}

void GameManager::IncreaseCashUI(int amount, bool hideAfter) {
  if (cashUI) cashUI->Increase(amount, hideAfter);
}

void GameManager::BuildLevel() {
  // On either early return EndGameVehicle keeps its value, which is empty in a new scene, so its
  // users test it first.
  LevelManager* level = LevelBuilder();
  if (level == nullptr) return;
  const BuiltLevel built = level->BuildLevel(Level());
  if (!built.built) return;
  // The group stands 4 units beyond the end of the level: an end point at z 120 puts it at z 124.
  SetupEndGameDancePosition(built.endPoint + Vector3(0, 0, 4));
  EndGameVehicle = PlaceLevelVehicles(*level);
}

}  // namespace hb
