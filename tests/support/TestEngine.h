#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace hb::test {

// A fresh engine per test with an empty active scene and a quiet console.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Log::SetConsoleEnabled(false); }
  ~EngineTest() override { Log::SetConsoleEnabled(true); }

  Scene& ActiveScene() { return engine.Scenes().ActiveScene(); }
  void Frames(long count) { engine.RunFixedFrames(count); }

  Engine engine;
};

}  // namespace hb::test
