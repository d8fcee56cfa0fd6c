#pragma once

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ResourceUI.h"
#include "save/SaveTestSupport.h"
#include "support/TestEngine.h"

#include <cmath>
#include <memory>
#include <string>

namespace hb::test {

// An engine with an interface system (nothing drawn) on a 1080 x 1920 screen,
// a canvas named "Canvas", a popup manager and a fresh data folder. The
// process-wide counter lock and ad labels are reset on both ends.
class PopupTest : public EngineTest {
 protected:
  PopupTest() : ui(engine.AddSystem(std::make_unique<UiSystem>())) {
    Screen::SetSize(1080, 1920);
    Input::Reset();
    ResetStatics();
    canvas = &ActiveScene().CreateEntity("Canvas");
    canvas->AddComponent<Canvas>();
    manager = &ActiveScene().CreateEntity("PopupManager").AddComponent<PopupManager>();
  }
  ~PopupTest() override {
    ResetStatics();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Input::Reset();
  }

  static void ResetStatics() {
    ResourceUI::Locked = false;
    AdManager::RWLocation.clear();
  }

  // Runs frames until `seconds` of game time have passed since now.
  void Seconds(double seconds) { Frames(std::lround(seconds / Time::kFixedDeltaTime)); }

  TempDataFolder data;
  UiSystem& ui;
  Entity* canvas = nullptr;
  PopupManager* manager = nullptr;
};

}  // namespace hb::test
