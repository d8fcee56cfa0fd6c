// The simulation cost of one frame of the busiest stage, in the real Gameplay
// scene: the game's content and systems headless (no window, silent audio,
// local services, a renderer that draws nothing), the mission that plays the
// stage template with the most watchers, the hero walked over the bridge into
// that stage by the arrow keys, so the game flow has spawned and started its
// agents, and then left standing just inside it, unseen. Each iteration is one
// whole engine frame: the fixed physics step, every Update, the routines (the
// cones' sight tests, patrols), LateUpdate (the cones' fans) and the frame's
// end work.
//
// A second benchmark does the same for the library's 12-watcher stage
// (barracks_01, in no mission yet), played on its own as a stage author plays
// a stage file: the level-design scene, the hero waiting on the bridge before it.

#include "engine/audio/AudioSystem.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalServices.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Platform.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/SaveSystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelDesignManager.h"
#include "game/level/StageLibrary.h"
#include "game/player/Player.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/security/SecurityManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace hb {
namespace {

// How far past the stage's start line the hero stops (world units): in the
// stage, short of the first patrol.
constexpr float kStepsIntoStage = 1;
// Game seconds allowed for each leg of the way in, and the watch that the
// hero's spot stays unseen before timing starts.
constexpr double kLegSeconds = 20;
constexpr double kWatchSeconds = 20;

long FramesFor(double seconds) { return static_cast<long>(seconds / Time::kFixedDeltaTime); }

// The stage template with the most watchers (guards + machine guns + cameras)
// among the mission designs, and the first mission and stage number playing it.
struct BusiestStage {
  const StageAsset* stage = nullptr;
  int mission = 0;
  int stageNumber = 0;  // from 1
  int guards = 0;
  int machineGuns = 0;
  int cameras = 0;
  int Agents() const { return guards + machineGuns + cameras; }
};

BusiestStage Watchers(const StageAsset* stage, int mission, int stageNumber) {
  const StageTemplate& data = stage->Data();
  return {stage,
          mission,
          stageNumber,
          static_cast<int>(data.Sets<GuardSetData>().size()),
          static_cast<int>(data.Sets<MachineGunSetData>().size()),
          static_cast<int>(data.Sets<SecurityCameraData>().size())};
}

BusiestStage FindBusiestStage(const StageLibrary& library) {
  BusiestStage best;
  const int missions = static_cast<int>(library.Designs().levelSetups.size());
  for (int mission = 1; mission <= missions; ++mission) {
    const std::vector<const StageAsset*> stages = library.GetStageSetupPrefabsDec(mission);
    for (size_t i = 0; i < stages.size(); ++i) {
      const BusiestStage candidate = Watchers(stages[i], mission, static_cast<int>(i) + 1);
      if (candidate.Agents() > best.Agents()) best = candidate;
    }
  }
  return best;
}

// The arrow keys held from frame to frame, fed after the headless window has
// cleared the last frame's input, as a keyboard would.
class HeldKeys : public EngineSystem {
 public:
  void BeginFrame() override { Input::FeedKey(Key::Up, up); }
  bool up = false;
};

// The library's stage with 12 watchers, played on its own.
constexpr const char* kTwelveWatcherStage = "barracks_01";

class StageFrame {
 public:
  // `designedStage`: the name of a library stage to play alone in the
  // level-design scene; empty: the busiest stage of the missions, in play.
  explicit StageFrame(const std::string& designedStage)
      : dataFolder_(std::filesystem::temp_directory_path() / fmt::format("hushblade-stage-bench-{}", getpid())) {
    Log::SetConsoleEnabled(false);
    content_ = LoadGameContent(GameAssetRoot());
    if (designedStage.empty()) {
      busiest_ = FindBusiestStage(*content_->stages);
    } else if (const StageAsset* stage = content_->stages->FindStage(designedStage)) {
      busiest_ = Watchers(stage, 1, 1);
    }
    if (busiest_.stage == nullptr || busiest_.Agents() == 0) {
      error_ = designedStage.empty() ? "no mission design has a stage with watchers"
                                     : fmt::format("the library has no stage '{}' with watchers", designedStage);
      return;
    }
    std::filesystem::remove_all(dataFolder_);
    DataFolder::Override(dataFolder_);
    Random::Seed(1);
    PlayerDataManager::playerData.reset();
    PlayerData record;
    record.level = busiest_.mission;
    record.introComplete = true;
    if (!SaveSystem::SavePlayer(record)) {
      error_ = "cannot write the player record";
      return;
    }

    // The headless program's systems, in its order.
    AddHeadlessWindow(engine_);
    keys_ = &engine_.AddSystem(std::make_unique<HeldKeys>());
    engine_.AddSystem(std::make_unique<PhysicsWorld>());
    engine_.AddSystem(std::make_unique<NavigationSystem>());
    engine_.AddSystem(std::make_unique<UiSystem>());
    engine_.AddSystem(AudioSystem::Create(AudioOutput::Silent));
    ServiceSettings services;
    services.offline = true;  // no remote configuration fetch in the timed frames
    InstallLocalServices(engine_, services);
    AddNullRenderer(engine_);
    RegisterGameScenes(engine_.Scenes(), content_);
    if (designedStage.empty()) {
      engine_.Scenes().LoadSceneNow("Gameplay");
      engine_.RunFixedFrames(1);
      error_ = WalkIntoStage();
      return;
    }
    const std::filesystem::path file = GameAssetRoot() / "stages" / (designedStage + ".json");
    RegisterLevelDesignScene(engine_.Scenes(), content_, {file, false});
    engine_.Scenes().LoadSceneNow(kLevelDesignScene);
    error_ = WatchFromTheBridge();
  }

  ~StageFrame() {
    Log::SetConsoleEnabled(true);
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
  }

  const std::string& Error() const { return error_; }
  const BusiestStage& Busiest() const { return busiest_; }
  int SpawnedAgents() const { return static_cast<int>(SecurityManager::Instance()->StageSecurityAgents.size()); }
  bool Seen() const {
    const SecurityManager* security = SecurityManager::Instance();
    return security == nullptr || security->Detected() || security->IsInAlertState();
  }
  void Frame() { engine_.RunFixedFrames(1); }

 private:
  // Plays through the sections before the stage the quick way (the hero's own
  // boundary calls, then the camera glide), walks the hero over the bridge
  // into it and stops him a step inside. Returns what went wrong, or "".
  std::string WalkIntoStage() {
    GameManager* game = GameManager::Instance();
    Player* hero = Player::Instance();
    if (game == nullptr || hero == nullptr) return "the Gameplay scene has no GameManager or hero";
    const auto runUntil = [this](double seconds, const auto& done) {
      for (long frame = 0; frame < FramesFor(seconds) && !done(); ++frame) engine_.RunFixedFrames(1);
      return done();
    };
    const auto onBridge = [game] { return game->GetMovementProtocol() == MovementProtocol::InBridge; };
    while (game->CurrentSectionData() != nullptr && game->CurrentSectionData()->stageNum < busiest_.stageNumber) {
      game->EnterSection();
      game->ExitSection();
      if (!runUntil(kLegSeconds, onBridge)) return "the camera glide to the next stage did not end";
    }
    const SectionData* section = game->CurrentSectionData();
    if (section == nullptr || section->stageNum != busiest_.stageNumber) return "the stage's section was not reached";

    const float stopZ = section->startPoint.z + kStepsIntoStage;
    keys_->up = true;
    const bool inside = runUntil(kLegSeconds, [game, hero, stopZ] {
      return game->GetMovementProtocol() == MovementProtocol::InStage && hero->Transf().Position().z >= stopZ;
    });
    keys_->up = false;
    if (!inside) return "the hero did not walk into the stage";
    if (SpawnedAgents() != busiest_.Agents())
      return fmt::format("{} agents spawned for a stage of {}", SpawnedAgents(), busiest_.Agents());
    engine_.RunFixedFrames(FramesFor(kWatchSeconds));
    if (Seen()) return "the hero was seen where he stands";
    return "";
  }

  // The designed stage starts its watchers at once and keeps the hero on the
  // bridge before it: lets them run, and checks they are all there and blind to him.
  std::string WatchFromTheBridge() {
    engine_.RunFixedFrames(FramesFor(kWatchSeconds));
    if (SpawnedAgents() != busiest_.Agents())
      return fmt::format("{} agents spawned for a stage of {}", SpawnedAgents(), busiest_.Agents());
    if (Seen()) return "the hero was seen on the bridge";
    return "";
  }

  std::filesystem::path dataFolder_;
  std::shared_ptr<const GameContent> content_;
  BusiestStage busiest_;
  Engine engine_;
  HeldKeys* keys_ = nullptr;
  std::string error_;
};

// One stage at a time (the engine and its physics world are one per process).
StageFrame& Stage(const std::string& designedStage) {
  static std::unique_ptr<StageFrame> stage;
  static std::string played;
  if (!stage || played != designedStage) {
    stage.reset();
    stage = std::make_unique<StageFrame>(designedStage);
    played = designedStage;
  }
  return *stage;
}

void TimeStageFrames(benchmark::State& state, const std::string& designedStage) {
  StageFrame& stage = Stage(designedStage);
  if (!stage.Error().empty()) {
    state.SkipWithError(stage.Error().c_str());
    return;
  }
  for (auto _ : state) stage.Frame();
  if (stage.Seen()) {
    state.SkipWithError("the hero was seen during the timed frames");
    return;
  }
  const BusiestStage& busiest = stage.Busiest();
  state.SetLabel(designedStage.empty() ? fmt::format("{} (mission {}, stage {})", busiest.stage->Name(),
                                                     busiest.mission, busiest.stageNumber)
                                       : fmt::format("{} (played alone)", busiest.stage->Name()));
  state.counters["agents"] = stage.SpawnedAgents();
  state.counters["guards"] = busiest.guards;
  state.counters["machineGuns"] = busiest.machineGuns;
  state.counters["cameras"] = busiest.cameras;
}

void BM_BusiestStageFrame(benchmark::State& state) { TimeStageFrames(state, ""); }
BENCHMARK(BM_BusiestStageFrame)->Unit(benchmark::kMicrosecond);

// Goal: at most 250 us on one core.
void BM_TwelveWatcherStageFrame(benchmark::State& state) { TimeStageFrames(state, kTwelveWatcherStage); }
BENCHMARK(BM_TwelveWatcherStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
