/*
 * Follows a device from its platform and score to what the renderer is told to do. The score gives
 * a profile range, the range gives a graphics level from 0 to 4, and the level and the screen's
 * density give the render scale. Two table tests check these steps as plain functions, and the
 * fixture then runs the whole chain on a headless engine. The last test covers the frame rate
 * readout and its developer key.
 */
#include "engine/core/DeveloperMode.h"
#include "engine/core/FrameStatistics.h"
#include "engine/platform/DevicePlatform.h"
#include "engine/platform/InputScript.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Text.h"
#include "engine/window/HeadlessWindow.h"
#include "game/services/DeviceProfile.h"
#include "game/services/FPSManager.h"
#include "game/services/FrameRateDisplay.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

// One row of input with the range and the level expected from it. The level is computed from the
// range, so a wrong range usually fails both checks.
struct ClassCase {
  PlatformKind platform;
  float score;
  ProfileRange range;
  int level;
};

// Android phones go by their score, including the band of 25 to 35 that is
// Mid rather than Low; an iPhone is always High; a desktop is unknown.
TEST(DeviceProfileTest, ClassesAndGraphicsLevelsFollowThePlatformAndScore) {
  // The lower end of a band belongs to it, so most limits are tested from both sides: 65 is
  // VeryHigh and 64.9 is High. Going down, the limits are 65, 55, 45, 35 and 25. A higher score
  // does not always mean a higher level: 30 gives level 2 but 40 gives level 1.
  const ClassCase cases[] = {
      {PlatformKind::Android, 30, ProfileRange::Mid, 2},      {PlatformKind::Android, 40, ProfileRange::Low, 1},
      {PlatformKind::Android, 65, ProfileRange::VeryHigh, 4}, {PlatformKind::Android, 64.9f, ProfileRange::High, 3},
      {PlatformKind::Android, 55, ProfileRange::High, 3},     {PlatformKind::Android, 54.9f, ProfileRange::Mid, 2},
      {PlatformKind::Android, 45, ProfileRange::Mid, 2},      {PlatformKind::Android, 44.9f, ProfileRange::Low, 1},
      {PlatformKind::Android, 35, ProfileRange::Low, 1},      {PlatformKind::Android, 34.9f, ProfileRange::Mid, 2},
      {PlatformKind::Android, 25, ProfileRange::Mid, 2},      {PlatformKind::Android, 24.9f, ProfileRange::VeryLow, 0},
      {PlatformKind::Android, 0, ProfileRange::VeryLow, 0},   {PlatformKind::IOS, 10, ProfileRange::High, 3},
      {PlatformKind::IOS, 90, ProfileRange::High, 3},         {PlatformKind::Desktop, 30, ProfileRange::Unknow, 1},
      {PlatformKind::Desktop, 90, ProfileRange::Unknow, 1},
  };
  for (const ClassCase& c : cases) {
    const ProfileRange range = DeviceProfile::GetDeviceProfile(c.platform, c.score);
    EXPECT_EQ(range, c.range) << PlatformName(c.platform) << " " << c.score << ": " << ProfileRangeName(range);
    EXPECT_EQ(FPSManager::GraphicLevelFor(range), c.level) << PlatformName(c.platform) << " " << c.score;
  }
}

// One row of input with the expected factor, which is the screen's base times the step for the
// level.
struct FactorCase {
  PlatformKind platform;
  float dpi;
  int level;
  float factor;
};

TEST(DeviceProfileTest, ResolutionFactorsScaleWithTheLevelFromTheScreensBase) {
  // The steps are 0.7, 0.8, 0.9, 1.0 and 1.1 for levels 0 to 4. A 450 dpi phone at level 2 has a
  // base of 450 / 300 = 1.5, and 1.5 times 0.9 is 1.35.
  const FactorCase cases[] = {
      // A phone's base is its density over 300.
      {PlatformKind::Android, 450, 2, 1.35f},
      {PlatformKind::Android, 300, 3, 1.0f},
      {PlatformKind::IOS, 326, 3, 326.0f / 300.0f},
      {PlatformKind::Android, 240, 0, 0.8f * 0.7f},
      // A desktop monitor's base is 1, whatever it reports.
      {PlatformKind::Desktop, 96, 0, 0.7f},
      {PlatformKind::Desktop, 96, 1, 0.8f},
      {PlatformKind::Desktop, 96, 2, 0.9f},
      {PlatformKind::Desktop, 96, 3, 1.0f},
      {PlatformKind::Desktop, 96, 4, 1.1f},
      {PlatformKind::Desktop, 450, 4, 1.1f},
      // Levels outside 0..4 are held to the nearest end.
      {PlatformKind::Desktop, 96, 9, 1.1f},
      {PlatformKind::Desktop, 96, -3, 0.7f},
  };
  for (const FactorCase& c : cases)
    EXPECT_NEAR(FPSManager::ResolutionFactor(c.platform, c.dpi, c.level), c.factor, 1e-5f)
        << PlatformName(c.platform) << " " << c.dpi << " dpi, level " << c.level;
}

// A scene with the FPSManager entity on a headless engine whose platform is
// set by the test.
class FPSManagerTest : public test::EngineTest {
 protected:
  FPSManagerTest() {
    engine.AddSystem(std::make_unique<HeadlessWindow>());
    // Registered as Renderer, the type the engine's code knows, and cast back so that the tests
    // can read the recorded settings. The cast holds because the object was made as a NullRenderer
    // on this line.
    renderer = &static_cast<NullRenderer&>(engine.AddSystem<Renderer>(std::make_unique<NullRenderer>()));
    // Starts from 0, so that a target of 60 found later must have been set after this point.
    renderer->SetTargetFrameRate(0);
  }
  // These settings are static and outlive the engine, so a forced level or a changed density would
  // otherwise leak into the next test.
  ~FPSManagerTest() override {
    FPSManager::forcedGraphicLevel.reset();
    FPSManager::graphicLevel = 2;
    Screen::SetDpi(Screen::kHeadlessDpi);
  }

  // The platform and the density are in place before the manager is built, so it cannot start from
  // another device's values. A test that forces a level sets it before this call too.
  void StartOn(PlatformKind kind, float score, float dpi) {
    engine.AddSystem(std::make_unique<DevicePlatform>(kind, HardwareScore{score, 0}));
    Screen::SetDpi(dpi);
    BuildFPSManager(ActiveScene());
  }

  NullRenderer* renderer = nullptr;
};

TEST_F(FPSManagerTest, AScore30PhoneRendersAtMidLevelWithABriefAntiAliasing) {
  StartOn(PlatformKind::Android, 30, 450);
  Frames(1);
  EXPECT_EQ(FPSManager::graphicLevel, 2);
  EXPECT_EQ(renderer->TargetFrameRate(), 60);
  EXPECT_NEAR(renderer->RenderScale(), 1.35f, 1e-5f);
  EXPECT_EQ(renderer->AntiAliasing(), 2);
  // Started on the first frame; 0.1 s is six frames of 1/60 s later.
  Frames(5);
  EXPECT_EQ(renderer->AntiAliasing(), 2);
  Frames(1);
  EXPECT_EQ(renderer->AntiAliasing(), 0);
  // Ending the anti-aliasing burst must leave the render scale alone.
  EXPECT_NEAR(renderer->RenderScale(), 1.35f, 1e-5f);
}

TEST_F(FPSManagerTest, AScore40PhoneIsLowAtLevelOne) {
  // At 300 dpi the base is 1, so the scale is the bare step for level 1, 0.8.
  StartOn(PlatformKind::Android, 40, 300);
  Frames(1);
  EXPECT_EQ(FPSManager::graphicLevel, 1);
  EXPECT_NEAR(renderer->RenderScale(), 0.8f, 1e-5f);
}

TEST_F(FPSManagerTest, TheCommandLineLevelWinsOverTheDevicesAndAReapplyBurstsAntiAliasingAgain) {
  FPSManager::forcedGraphicLevel = 4;
  StartOn(PlatformKind::Desktop, 90, 96);
  // One frame starts the burst and six more end it, so after ten frames anti-aliasing is off again
  // and the next burst can be told apart.
  Frames(10);
  EXPECT_EQ(FPSManager::graphicLevel, 4);
  EXPECT_NEAR(renderer->RenderScale(), 1.1f, 1e-5f);
  EXPECT_EQ(renderer->AntiAliasing(), 0);

  // The forced level is still 4, but an explicit call wins over it. Level, scale and anti-aliasing
  // change during the call, before any frame runs.
  FPSManager::Instance()->Do_UpdateSettingGraphic(0);
  EXPECT_EQ(FPSManager::graphicLevel, 0);
  EXPECT_NEAR(renderer->RenderScale(), 0.7f, 1e-5f);
  EXPECT_EQ(renderer->AntiAliasing(), 2);
  Frames(6);
  EXPECT_EQ(renderer->AntiAliasing(), 0);
}

TEST_F(FPSManagerTest, ADesktopWithoutAForcedLevelIsLevelOne) {
  // The score of 90 would be VeryHigh on an Android phone; on a desktop it has no effect.
  StartOn(PlatformKind::Desktop, 90, 96);
  Frames(1);
  EXPECT_EQ(FPSManager::graphicLevel, 1);
  EXPECT_NEAR(renderer->RenderScale(), 0.8f, 1e-5f);
}

// F3 toggles the readout only with the developer keys, and it shows the
// frame rate the frame statistics measured.
TEST_F(FPSManagerTest, F3ShowsTheFrameRateOnlyWithTheDeveloperKeys) {
  FrameStatistics& statistics = engine.AddSystem(std::make_unique<FrameStatistics>(false));
  renderer->SetFrameStatistics(&statistics);
  std::vector<ScriptedInput> script;
  // The first press falls while the keys are off, the second while they are on, and the third
  // closes the readout. The frames below reach 0.2, 1.2 and 2.2 s, so exactly one press lands in
  // each stretch.
  for (double at : {0.1, 0.3, 1.5}) {
    ScriptedInput press;
    press.at = at;
    press.kind = ScriptedInput::Kind::KeyPress;
    press.key = Key::F3;
    script.push_back(press);
  }
  engine.AddSystem(std::make_unique<InputScript>(script));
  StartOn(PlatformKind::Desktop, 50, 96);
  FrameRateDisplay* display = ActiveScene().FindFirst<FrameRateDisplay>();
  ASSERT_NE(display, nullptr);

  DeveloperMode::keysEnabled = false;
  Frames(12);
  EXPECT_FALSE(display->Showing());

  DeveloperMode::keysEnabled = true;
  // The press at 0.3 s leaves the readout up for about 0.9 s before it is read, time enough for a
  // measured rate to replace the dashes.
  Frames(60);
  EXPECT_TRUE(display->Showing());
  // A headless frame is 1/60 s of the loop's time.
  EXPECT_NE(display->label->text.find("60 fps  "), std::string::npos) << display->label->text;
  EXPECT_NE(display->label->text.find(" ms"), std::string::npos) << display->label->text;
  EXPECT_EQ(display->label->text.find("--"), std::string::npos) << "never updated: " << display->label->text;
  Frames(60);
  EXPECT_FALSE(display->Showing());
  // The switch is static, so it is turned off again for later tests.
  DeveloperMode::keysEnabled = false;
}

}  // namespace
}  // namespace hb
