#include "app/GameApp.h"

#include "app/FrameReport.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/gallery/GalleryScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetPath.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DeveloperMode.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStatistics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/InputReplay.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalServices.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Platform.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/PlayerNotices.h"
#include "game/core/SaveSystem.h"
#include "game/flow/LevelDesignManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/FPSManager.h"
#include "game/services/GameServiceAccount.h"
#include "game/services/SDKManager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace hb {
namespace {

// Headless runs with no length given stop after this much game time.
constexpr double kDefaultHeadlessSeconds = 30;
// A long stall (a window drag, a breakpoint) is not caught up in one frame.
constexpr float kMaxFrameSeconds = 0.1f;

// The window opens where and as big as the last run left it (settings.json),
// unless --window gives its size. Null headless, and when no window opens.
WindowSystem* InstallPlatform(Engine& engine, const LaunchOptions& options, bool& failed) {
  failed = false;
  if (options.headless) {
    AddHeadlessWindow(engine, options.windowWidth, options.windowHeight);
    return nullptr;
  }
  WindowOptions window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.fullscreen = options.fullscreen;
  const GameSettings& settings = GameSettings::Current();
  const std::optional<int> width = settings.GetInt(GameSettings::kWindowWidth, 100, 16384);
  const std::optional<int> height = settings.GetInt(GameSettings::kWindowHeight, 100, 16384);
  if (!options.windowSizeGiven && width && height) {
    window.width = *width;
    window.height = *height;
  }
  window.x = settings.GetInt(GameSettings::kWindowX, -32768, 32767);
  window.y = settings.GetInt(GameSettings::kWindowY, -32768, 32767);
  try {
    return &AddWindowSystem(engine, window);
  } catch (const std::runtime_error& error) {
    Log::Error("Cannot open the game window: {} (use --headless to run without one)", error.what());
    failed = true;
    return nullptr;
  }
}

// Kept for the next run's window (out of fullscreen).
void RememberWindow(const WindowSystem& window) {
  const WindowPlacement placement = window.WindowedPlacement();
  GameSettings::Current().SetInts({{GameSettings::kWindowX, placement.x},
                                   {GameSettings::kWindowY, placement.y},
                                   {GameSettings::kWindowWidth, placement.width},
                                   {GameSettings::kWindowHeight, placement.height}});
}

void InstallServices(Engine& engine, const LaunchOptions& options) {
  ServiceOverrides overrides;
  overrides.ads = ParseAdMode(options.ads);
  overrides.offline = options.offline;
  overrides.remoteConfigFile = options.remoteConfig;
  ServiceSettings defaults;
  defaults.account = GameServiceAccount();  // the game's event-token fields
  const ServiceSettings settings = LoadServiceSettings(DataFolder::Path() / "services.json", overrides, defaults);
  SDKManager::account = settings.account;
  // Headless, the services answer at fixed frames, so a run depends only on its arguments and inputs.
  CloudServicesManager::startUp =
      options.headless ? CloudServicesManager::StartUp::OnFrameLoop : CloudServicesManager::StartUp::WorkerThread;
  InstallLocalServices(engine, settings);
}

// --level N: the saved record starts at mission N, stage 1, with the intro
// counted as played (it belongs to mission 1's first launch). Everything else
// in the record is kept; play saves on from there.
bool StartAtMission(int level) {
  PlayerData data = SaveSystem::LoadPlayer();
  data.level = level;
  data.stage = 1;
  data.introComplete = true;
  if (!SaveSystem::SavePlayer(data)) return false;
  PlayerDataManager::SetPlayerData(data);
  return true;
}

// --replay FILE: the recording, if it can be replayed with these options.
std::optional<InputRecording> LoadReplay(const LaunchOptions& options) {
  std::string error;
  std::optional<InputRecording> recording = InputRecording::Load(options.replay, error);
  if (!recording) {
    Log::Error("{}", error);
    return std::nullopt;
  }
  // The inputs are window pixels and the game draws from the seed: another window or seed is another run.
  if (recording->windowWidth != options.windowWidth || recording->windowHeight != options.windowHeight ||
      recording->seed != options.seed) {
    Log::Error(
        "{}: recorded with --window {}x{} --seed {}; replay it with the same (this run has --window {}x{} "
        "--seed {})",
        options.replay, recording->windowWidth, recording->windowHeight, recording->seed, options.windowWidth,
        options.windowHeight, options.seed);
    return std::nullopt;
  }
  if (!recording->ended)
    Log::Warning("{}: the recorded run did not finish (no end line); the replay ends at frame {}, its last input",
                 options.replay, recording->lastFrame);
  return recording;
}

// Headless runs step a fixed 1/60 s a frame. An autoplay run with no length
// given goes on until the bot is done. A replay steps each frame as recorded
// and ends at the recorded run's last frame.
void RunHeadless(Engine& engine, const LaunchOptions& options, const InputReplay* replay) {
  if (replay != nullptr) {
    const InputRecording& recording = replay->Recording();
    while (Time::FrameCount() < recording.lastFrame && !engine.QuitRequested())
      engine.RunFrame(recording.StepOf(Time::FrameCount() + 1));
    return;
  }
  long frames = static_cast<long>(kDefaultHeadlessSeconds / Time::kFixedDeltaTime);
  if (options.autoplay) frames = LONG_MAX;
  if (options.frames) frames = *options.frames;
  if (options.seconds) frames = static_cast<long>(std::ceil(*options.seconds / Time::kFixedDeltaTime - 1e-9));
  engine.RunFixedFrames(frames);
}

// Windowed runs follow the wall clock: --seconds bounds game time, --frames the frame count.
void RunWindowed(Engine& engine, const LaunchOptions& options) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  const long frameLimit = options.frames ? *options.frames : -1;
  for (long frame = 0; !engine.QuitRequested() && (frameLimit < 0 || frame < frameLimit) &&
                       (!options.seconds || Time::GameTime() < *options.seconds);
       ++frame) {
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.RunFrame(std::clamp(seconds, 0.0f, kMaxFrameSeconds));
  }
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which the
  // save and the event files handle like a full disk, instead of the signal
  // ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!options.dataDir.empty()) DataFolder::Override(options.dataDir);
  Log::Info("Assets from {}; data in {}", AssetFolder().string(), DataFolder::Path().string());
  PlayerNotices::Reset();
  Random::Seed(options.seed);
  // The record is read from this run's data folder, never kept from an earlier run.
  PlayerDataManager::playerData.reset();
  // A replay that cannot be played is refused before the record is touched.
  std::optional<InputRecording> recording;
  if (!options.replay.empty() && !(recording = LoadReplay(options))) return 2;
  if (options.level && !StartAtMission(*options.level)) return 1;

  std::optional<std::vector<ScriptedInput>> script;
  if (!options.script.empty()) {
    std::string error;
    script = InputScript::Load(options.script, error);
    if (!script) {
      Log::Error("{}", error);
      return 2;
    }
  }

  Engine engine;
  // System order is the order of their frame work: the frame clock, input, ..., the renderer last.
  FrameStatistics& frameStatistics = engine.AddSystem(std::make_unique<FrameStatistics>(options.stats));
  bool noWindow = false;
  WindowSystem* window = InstallPlatform(engine, options, noWindow);
  if (noWindow) return 1;
  InputRecorder* recorder = nullptr;
  if (!options.recordInput.empty()) {
    recorder = &engine.AddSystem(
        std::make_unique<InputRecorder>(options.recordInput, options.windowWidth, options.windowHeight, options.seed));
    if (!recorder->Ok()) return 2;
  }
  InputScript* scriptSystem = script ? &engine.AddSystem(std::make_unique<InputScript>(*script)) : nullptr;
  InputReplay* replay = recording ? &engine.AddSystem(std::make_unique<InputReplay>(std::move(*recording))) : nullptr;
  AutoplayBot* bot = nullptr;
  if (options.autoplay) {
    AutoplaySettings settings;
    settings.missions = options.missions.value_or(0);
    settings.stallSeconds = options.stallSeconds;
    bot = &engine.AddSystem(std::make_unique<AutoplayBot>(settings));
  }
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  // A level's mesh is built once and read back on later launches.
  engine.AddSystem(std::make_unique<NavigationSystem>()).KeepMeshesIn(DataFolder::Path() / "navmesh");
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
  AudioSystem& audio =
      engine.AddSystem(AudioSystem::Create(options.headless ? AudioOutput::Silent : AudioOutput::Device));
  audio.SetMuted(options.mute);
  InstallServices(engine, options);
  Renderer& renderer =
      options.headless ? AddNullRenderer(engine) : AddGlRenderer(engine, *engine.GetSystem<WindowSystem>());
  ui.SetSink(options.headless ? nullptr : &renderer);
  renderer.SetFrameStatistics(&frameStatistics);
  InstallDevicePlatform(engine, renderer.Name());
  FPSManager::forcedGraphicLevel = options.graphicsLevel;
  const InputScript::TapHandler tap = [&ui, recorder](const std::string& path) {
    if (recorder != nullptr) recorder->RecordTap(path);
    return ui.TapButton(path);
  };
  if (scriptSystem != nullptr) scriptSystem->SetTapHandler(tap);
  if (replay != nullptr) replay->SetTapHandler(tap);

  DeveloperMode::keysEnabled = options.dev;
  const std::string first = !options.stageFile.empty() ? kLevelDesignScene
                            : options.scene.empty()    ? kEntryScene
                                                       : options.scene;
  try {
    // The game's data (stages, missions, tuning, font) is read here, and a
    // stage file played alone; a damaged file names itself, its field and
    // what was expected.
    ui.DefaultFont();
    const std::shared_ptr<const GameContent> content = LoadGameContent(GameAssetRoot());
    const SceneModes modes{.recording = options.recording};
    RegisterGameScenes(engine.Scenes(), content, modes);
    if (!options.stageFile.empty())
      RegisterLevelDesignScene(engine.Scenes(), content, {options.stageFile, options.watch}, modes);
    RegisterGalleryScene(engine.Scenes());
    if (!engine.Scenes().IsRegistered(first)) {
      Log::Error("No scene named '{}' (try Gallery, MainMenu or Gameplay)", first);
      return 2;
    }
    engine.Scenes().LoadSceneNow(first);
  } catch (const std::runtime_error& error) {
    Log::Error("Cannot start the game: {}", error.what());
    return 2;
  }

  if (options.headless) {
    RunHeadless(engine, options, replay);
  } else {
    RunWindowed(engine, options);
    if (window != nullptr) RememberWindow(*window);
  }
  Log::Info("Ran {} frames ({:.2f} game seconds)", Time::FrameCount(), Time::GameTime());
  if (recorder != nullptr && !recorder->Finish(Time::FrameCount())) return 1;
  if (options.stats)
    std::fputs(FrameReport(frameStatistics.Frames(), renderer.TargetFrameRate(), PeakMemoryBytes()).c_str(), stdout);
  return bot != nullptr ? bot->Finish() : 0;
}

}  // namespace hb
