#include "app/GameApp.h"

#include "app/autoplay/AutoplayBot.h"
#include "app/gallery/GalleryScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetPath.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DeveloperMode.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LocalServices.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Platform.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/SaveSystem.h"
#include "game/scenes/GameScenes.h"
#include "game/services/GameServiceAccount.h"
#include "game/services/SDKManager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace hb {
namespace {

// Headless runs with no length given stop after this much game time.
constexpr double kDefaultHeadlessSeconds = 30;
// A long stall (a window drag, a breakpoint) is not caught up in one frame.
constexpr float kMaxFrameSeconds = 0.1f;

bool InstallPlatform(Engine& engine, const LaunchOptions& options) {
  if (options.headless) {
    AddHeadlessWindow(engine, options.windowWidth, options.windowHeight);
    return true;
  }
  WindowOptions window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.fullscreen = options.fullscreen;
  try {
    AddWindowSystem(engine, window);
  } catch (const std::runtime_error& error) {
    Log::Error("Cannot open the game window: {} (use --headless to run without one)", error.what());
    return false;
  }
  return true;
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

// Headless runs step a fixed 1/60 s a frame. An autoplay run with no length
// given goes on until the bot is done.
void RunHeadless(Engine& engine, const LaunchOptions& options) {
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
  if (!options.dataDir.empty()) DataFolder::Override(options.dataDir);
  Log::Info("Assets from {}; data in {}", AssetFolder().string(), DataFolder::Path().string());
  Random::Seed(options.seed);
  // The record is read from this run's data folder, never kept from an earlier run.
  PlayerDataManager::playerData.reset();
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
  // System order is the order of their frame work: input first, the renderer last.
  if (!InstallPlatform(engine, options)) return 1;
  InputScript* scriptSystem = script ? &engine.AddSystem(std::make_unique<InputScript>(*script)) : nullptr;
  AutoplayBot* bot = nullptr;
  if (options.autoplay) {
    AutoplaySettings settings;
    settings.missions = options.missions.value_or(0);
    settings.stallSeconds = options.stallSeconds;
    bot = &engine.AddSystem(std::make_unique<AutoplayBot>(settings));
  }
  engine.AddSystem(std::make_unique<PhysicsWorld>());
  engine.AddSystem(std::make_unique<NavigationSystem>());
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());
  AudioSystem& audio =
      engine.AddSystem(AudioSystem::Create(options.headless ? AudioOutput::Silent : AudioOutput::Device));
  audio.SetMuted(options.mute);
  InstallServices(engine, options);
  Renderer& renderer =
      options.headless ? AddNullRenderer(engine) : AddGlRenderer(engine, *engine.GetSystem<WindowSystem>());
  ui.SetSink(options.headless ? nullptr : &renderer);
  if (scriptSystem != nullptr)
    scriptSystem->SetTapHandler([&ui](const std::string& path) { return ui.TapButton(path); });

  DeveloperMode::keysEnabled = options.dev;
  const std::string first = options.scene.empty() ? kEntryScene : options.scene;
  try {
    // The game's data (stages, missions, tuning, font) is read here; a damaged
    // file names itself, its field and what was expected.
    RegisterGameScenes(engine.Scenes());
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
    RunHeadless(engine, options);
  } else {
    RunWindowed(engine, options);
  }
  Log::Info("Ran {} frames ({:.2f} game seconds)", Time::FrameCount(), Time::GameTime());
  return bot != nullptr ? bot->Finish() : 0;
}

}  // namespace hb
