#include "app/GameApp.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/scenes/GameScenes.h"

#include <cmath>

namespace hb {

int RunGame(const LaunchOptions& options) {
  if (!options.dataDir.empty()) DataFolder::Override(options.dataDir);
  Random::Seed(options.seed);

  Engine engine;
  RegisterGameScenes(engine.Scenes());
  engine.Scenes().LoadSceneNow(kEntryScene);

  if (!options.headless) {
    Log::Info("No window backend yet; running headless");
  }
  long frames = 60L * 10;
  if (options.frames) frames = *options.frames;
  if (options.seconds) frames = static_cast<long>(std::ceil(*options.seconds / Time::kFixedDeltaTime));
  engine.RunFixedFrames(frames);
  Log::Info("Ran {} frames ({:.2f} game seconds)", Time::FrameCount(), Time::GameTime());
  return 0;
}

}  // namespace hb
