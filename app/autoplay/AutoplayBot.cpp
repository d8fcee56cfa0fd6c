#include "app/autoplay/AutoplayBot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"

namespace hb {
namespace {

const char* PhaseName(MovementProtocol phase) {
  switch (phase) {
    case MovementProtocol::InStasis: return "InStasis";
    case MovementProtocol::InStage: return "InStage";
    case MovementProtocol::InBridge: return "InBridge";
    case MovementProtocol::InBossChase: return "InBossChase";
  }
  return "?";
}

const char* PathName(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete: return "complete";
    case NavPathStatus::Partial: return "partial";
    case NavPathStatus::None: return "none";
  }
  return "?";
}

Vector2 AnchorInWindow() { return Canvas::CanvasToWindow({AutoplayBot::kAnchorX, AutoplayBot::kAnchorY}); }

}  // namespace

AutoplayBot::AutoplayBot(AutoplaySettings settings) : settings_(settings) {}

bool AutoplayBot::Succeeded() const {
  return !stuck_ && (settings_.missions <= 0 || missionsWon_ >= settings_.missions);
}

int AutoplayBot::Finish() const {
  if (Succeeded()) return 0;
  if (!stuck_)
    Log::Error("autoplay: the run ended with {} of {} missions won", missionsWon_, settings_.missions);
  return 1;
}

void AutoplayBot::BeginFrame() {
  if (tapPending_) {
    // The finger of last frame's tap comes up: a whole tap, as on a touch screen.
    Input::FeedPointer(false, Input::PointerPosition());
    tapPending_ = false;
    return;
  }
  if (done_) {
    Lift();
    return;
  }
  const double now = Time::GameTime();
  const AutoplayView view = eyes_.Look();
  FollowProgress(view, now);
  if (done_) {
    Lift();
    return;
  }
  if (now - progressAt_ > settings_.stallSeconds) {
    GiveUp(view, now);
    return;
  }
  Play(view, now);
}

// ---- playing ----

void AutoplayBot::Play(const AutoplayView& view, double now) {
  switch (view.screen) {
    case AutoplayView::Screen::MainMenu:
      if (view.playButton) Tap(*view.playButton, now);
      return;
    case AutoplayView::Screen::Gameplay: PlayMission(view, now); return;
    case AutoplayView::Screen::Other: Lift(); return;
  }
}

void AutoplayBot::PlayMission(const AutoplayView& view, double now) {
  if (view.victoryShown) {
    if (view.claimButton)
      Tap(*view.claimButton, now);
    else
      Lift();
    return;
  }
  if (!view.HeroFree()) {
    Lift();
    route_.Forget();
    return;
  }
  goal_ = Goal(view, goalName_);
  const Vector2 direction = route_.Steer(view.heroPosition, goal_, now);
  if (direction == Vector2(0)) {
    // A finger resting in the dead zone keeps the hero going: lift it.
    Lift();
    return;
  }
  if (fingerDown_ && now - headwayAt_ >= kHeadwaySeconds) {
    const bool stalled = glm::length(view.heroPosition - headwayFrom_) < kNoHeadway;
    headwayAt_ = now;
    headwayFrom_ = view.heroPosition;
    if (stalled) {
      // The joystick missed the press (or the hero is caught): touch again.
      Lift();
      return;
    }
  }
  if (!fingerDown_) {
    headwayAt_ = now;
    headwayFrom_ = view.heroPosition;
  }
  Drag(direction);
}

Vector3 AutoplayBot::Goal(const AutoplayView& view, std::string& what) const {
  if (view.current.sectionType == SectionType::MissionRescue && !view.carryingGirl && view.girlPosition) {
    what = "the girl";
    return *view.girlPosition;
  }
  // The middle of the bridge beyond the section: its exit lies on the way.
  what = view.current.sectionType == SectionType::MissionRescue && !view.carryingGirl ? "the way out (no girl seen)"
                                                                                      : "the way out";
  return view.current.endPoint + Vector3(0, 0, view.bridgeLength * 0.5f);
}

// ---- the finger ----

void AutoplayBot::Drag(const Vector2& groundDirection) {
  if (!fingerDown_) {
    // The joystick takes the touch-down point as its centre; the drag starts next frame.
    Input::FeedPointer(true, AnchorInWindow());
    fingerDown_ = true;
    return;
  }
  // Canvas y is up and world +z is screen up, so the ground direction (x, z)
  // is the drag direction on the canvas.
  const Vector2 finger = Vector2(kAnchorX, kAnchorY) + groundDirection * kDragDistance;
  Input::FeedPointer(true, Canvas::CanvasToWindow(finger));
}

void AutoplayBot::Lift() {
  if (!fingerDown_) return;
  Input::FeedPointer(false, Input::PointerPosition());
  fingerDown_ = false;
}

void AutoplayBot::Tap(const Vector2& window, double now) {
  if (fingerDown_) {
    Lift();
    return;
  }
  if (now - lastTapAt_ < kRetapSeconds) return;
  lastTapAt_ = now;
  Input::FeedPointer(true, window);
  tapPending_ = true;
}

// ---- progress ----

void AutoplayBot::FollowProgress(const AutoplayView& view, double now) {
  if (view.screen != AutoplayView::Screen::Gameplay) return;
  if (view.sceneSerial != sceneSerial_) {
    // Every mission is a fresh Gameplay scene.
    sceneSerial_ = view.sceneSerial;
    mission_ = view.mission;
    missionStart_ = now;
    stageSection_ = -1;
    victorySeen_ = false;
    progressAt_ = now;
    route_.Forget();
  }
  if (victorySeen_) {
    // The popup raises the mission number once the reward is paid and saved.
    if (view.mission == mission_) return;
    ++missionsWon_;
    Log::Info("autoplay: mission {} won in {:.1f} s ({} stages, cash {})", mission_, now - missionStart_,
              view.sectionCount, view.cash);
    mission_ = view.mission;
    progressAt_ = now;
    if (settings_.missions > 0 && missionsWon_ >= settings_.missions) {
      Log::Info("autoplay: {} missions won", missionsWon_);
      done_ = true;
      Engine::Current().RequestQuit();
    }
    return;
  }

  // A stage is left when the game moves on to the next section, or (the last
  // one) when it takes the hero out of the stage beyond its end.
  const bool advanced = view.HasSection() && view.section != stageSection_;
  const bool leftLast = view.LastSection() && view.heroShown && view.phase == MovementProtocol::InStasis &&
                        !view.paused && view.heroPosition.z > view.current.endPoint.z;
  if (stageEntered_ && (advanced || leftLast)) {
    Log::Info("autoplay: mission {} stage {} done in {:.1f} s", mission_, stageNumber_, now - stageStart_);
    stageEntered_ = false;
    progressAt_ = now;
  }
  if (advanced) {
    stageSection_ = view.section;
    stageNumber_ = view.current.stageNum;
    stageStart_ = -1;
    stageEntered_ = false;
  }
  // The stage's clock starts when the hero may first walk toward it.
  if (stageStart_ < 0 && view.HeroFree()) stageStart_ = now;
  if (view.phase == MovementProtocol::InStage) stageEntered_ = true;
  if (view.victoryShown) {
    victorySeen_ = true;
    progressAt_ = now;
  }
}

void AutoplayBot::GiveUp(const AutoplayView& view, double now) {
  const double waited = now - progressAt_;
  switch (view.screen) {
    case AutoplayView::Screen::Gameplay:
      if (view.victoryShown) {
        Log::Error("autoplay: stuck for {:.0f} s at the victory popup of mission {} ({})", waited, view.mission,
                   view.claimButton ? "its reward button does not take the tap" : "no reward button offered");
      } else {
        Log::Error(
            "autoplay: stuck for {:.0f} s in mission {} stage {} (section {} of {}, phase {}{}): hero at ({:.2f}, "
            "{:.2f}, {:.2f}), heading for {} at ({:.2f}, {:.2f}, {:.2f}), path {}",
            waited, view.mission, view.current.stageNum, view.section + 1, view.sectionCount, PhaseName(view.phase),
            view.paused ? ", paused" : "", view.heroPosition.x, view.heroPosition.y, view.heroPosition.z,
            goalName_.empty() ? "nothing yet" : goalName_, goal_.x, goal_.y, goal_.z, PathName(route_.Status()));
      }
      break;
    case AutoplayView::Screen::MainMenu:
      Log::Error("autoplay: stuck for {:.0f} s in the main menu (its play button does not take the tap)", waited);
      break;
    case AutoplayView::Screen::Other:
      Log::Error("autoplay: stuck for {:.0f} s with no mission or menu on screen", waited);
      break;
  }
  stuck_ = true;
  done_ = true;
  Lift();
  Engine::Current().RequestQuit();
}

}  // namespace hb
