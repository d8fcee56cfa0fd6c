#include "app/autoplay/AutoplayBot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "game/services/RemoteConfigManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

const char* DecisionName(AutoplayStealth::Decision decision) {
  switch (decision) {
    case AutoplayStealth::Decision::Go: return "walking on";
    case AutoplayStealth::Decision::Wait: return "waiting for a view cone to pass";
    case AutoplayStealth::Decision::StepAside: return "stepping out of a view cone's way";
  }
  return "?";
}

// Cuts the last `length` units off the polyline `way` (keeping its start).
void TrimEnd(std::vector<Vector2>& way, float length) {
  while (way.size() > 1 && length > 0) {
    const Vector2 last = way.back();
    const Vector2 before = way[way.size() - 2];
    const float leg = glm::length(last - before);
    if (leg > length) {
      way.back() = last + (before - last) * (length / leg);
      return;
    }
    length -= leg;
    way.pop_back();
  }
}

// "3 throws", "1 shot".
std::string Count(int count, const char* what) { return fmt::format("{} {}{}", count, what, count == 1 ? "" : "s"); }

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : separator) + part;
  return joined;
}

}  // namespace

AutoplayBot::AutoplayBot(AutoplaySettings settings) : settings_(settings) {}

bool AutoplayBot::Succeeded() const {
  return !stuck_ && (settings_.missions <= 0 || missionsWon_ >= settings_.missions);
}

int AutoplayBot::Finish() const {
  if (Succeeded()) return 0;
  if (!stuck_) Log::Error("autoplay: the run ended with {} of {} missions won", missionsWon_, settings_.missions);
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
  // While the loading screen waits for the services' start-up (the remote
  // parameters) the game, not the bot, is waiting: the stall clock stands still.
  if (!RemoteConfigManager::dataFetched.load(std::memory_order_acquire)) progressAt_ = now;
  const double stallLimit = view.screen == AutoplayView::Screen::Gameplay
                                ? settings_.stallSeconds
                                : std::max(settings_.stallSeconds, kOffMissionStallSeconds);
  if (now - progressAt_ > stallLimit) {
    GiveUp(view, now);
    return;
  }
  Play(view, now);
}

// ---- playing ----

void AutoplayBot::Play(const AutoplayView& view, double now) {
  switch (view.screen) {
    case AutoplayView::Screen::MainMenu:
      if (std::optional<Vector2> button = menu_.NextTap(view); button && Tap(*button, now)) menu_.Tapped();
      return;
    case AutoplayView::Screen::Gameplay: PlayMission(view, now); return;
    case AutoplayView::Screen::Other: Lift(); return;
  }
}

void AutoplayBot::PlayMission(const AutoplayView& view, double now) {
  threats_.Observe(view, now);
  if (view.HasSection() && !watchMap_.Covers(view.current.startPoint.z, view.current.endPoint.z)) {
    watchMap_.Reset(view.current.startPoint.z, view.current.endPoint.z, view.heroPosition.y);
    waypointAt_ = -1e9;
  }
  watchMap_.Observe(threats_, now);
  CountEvents(view, now);
  CountUses(view);
  if (view.victoryShown) {
    if (view.claimButton)
      Tap(*view.claimButton, now);
    else
      Lift();
    return;
  }
  if (view.lossShown) {
    PlayLoss(view, now);
    return;
  }
  lossShownAt_ = -1;
  if (view.shop) {
    PlayShop(*view.shop, view, now);
    return;
  }
  if (!view.HeroFree()) {
    Lift();
    route_.Forget();
    return;
  }
  FollowSpeed(view, now);
  if (now < backOffUntil_ && view.merchant) {
    const Vector2 away = GroundOf(view.heroPosition) - *view.merchant;
    if (glm::length(away) > 0) {
      Drag(glm::normalize(away));
      return;
    }
  }
  goal_ = Goal(view, now, goalName_);
  if (Throw(view, now)) return;
  const Vector3 target = WalkTarget(view, now);
  GiveUpStaleGround(view, now);
  const Vector2 direction = route_.Steer(view.heroPosition, target, now);
  if (direction == Vector2(0)) {
    // A finger resting in the dead zone keeps the hero going: lift it.
    Lift();
    return;
  }
  route_.Ahead(view.heroPosition, target, way_);
  if (stalked_ != nullptr) TrimEnd(way_, aiming_ ? kAimStop : kStalkStop);
  const AutoplayStealth::Move move = PlaySkills(
      view, now,
      charging_ ? AutoplayStealth::Move{} : stealth_.Choose(way_, speed_, view.heroPosition.y, direction, threats_));
  decision_ = move.decision;
  if (move.decision == AutoplayStealth::Decision::Wait) {
    Lift();
    return;
  }
  if (JoystickMissed(view, now)) {
    // The joystick missed the press (or the hero is caught): touch again.
    Lift();
    return;
  }
  Drag(move.decision == AutoplayStealth::Decision::Go ? direction : move.direction);
}

void AutoplayBot::PlayShop(const SeenShop& shop, const AutoplayView& view, double now) {
  shopper_.Observe(shop);
  const std::optional<AutoplayShopper::Tap> tap = shopper_.Next(shop, view.cash);
  if (!tap) {
    Lift();
    return;
  }
  if (!Tap(tap->window, now)) return;
  shopper_.Tapped(*tap);
  if (tap->slot == AutoplayShopper::Tap::kClose && view.merchant) {
    // Once is enough: the hero backs off the stall first, and the way on
    // keeps off his spot, so that the shop does not open again.
    backOffUntil_ = now + kBackOffSeconds;
    watchMap_.Avoid(*view.merchant, kMerchantAvoidRadius, std::numeric_limits<double>::infinity());
    waypointAt_ = -1e9;
    route_.Forget();
  }
}

bool AutoplayBot::MerchantDue(const AutoplayView& view, double now) {
  if (!view.merchant || shopper_.Done() || merchantGivenUp_ || view.carryingGirl ||
      view.phase != MovementProtocol::InStage)
    return false;
  if (merchantSince_ < 0) {
    merchantSince_ = now;
    merchantReachable_ = Reachable(view.heroPosition, {view.merchant->x, view.heroPosition.y, view.merchant->y});
  }
  if (merchantReachable_ && now - merchantSince_ <= kMerchantSeconds) return true;
  // No way leads to his stall, or none has brought the hero there: the way out comes first.
  Log::Info("autoplay: mission {} stage {}: the merchant is out of reach", mission_, view.current.stageNum);
  merchantGivenUp_ = true;
  route_.Forget();
  return false;
}

bool AutoplayBot::Reachable(const Vector3& from, const Vector3& to) {
  const NavigationSystem* navigation = NavigationSystem::Current();
  if (navigation == nullptr) return false;
  const NavPathStatus status = navigation->CalculatePath(from, to, reachPath_);
  return status == NavPathStatus::Complete && !reachPath_.corners.empty() &&
         glm::length(GroundOf(reachPath_.corners.back()) - GroundOf(to)) < kReachSlack;
}

bool AutoplayBot::Throw(const AutoplayView& view, double now) {
  // The button shows while a guard is in throwing range. One stalked from
  // behind is the sword's; any other may be one the hero cannot reach unseen.
  // With the girl in his arms he does not attack.
  if (!view.rangedButton || view.carryingGirl || (stalked_ != nullptr && !charging_ && !aiming_) ||
      now - lastTapAt_ < kRetapSeconds)
    return false;
  Tap(*view.rangedButton, now);
  return true;
}

AutoplayStealth::Move AutoplayBot::PlaySkills(const AutoplayView& view, double now, AutoplayStealth::Move move) {
  using Decision = AutoplayStealth::Decision;
  const bool calm = now - lastRedAt_ > kCalmSpellSeconds;
  // Invisibility hides a hero standing still on a calm stage: where a cone
  // comes over him, he stands and lets it pass.
  const bool stand = move.decision == Decision::StepAside && calm && view.HasBadge(Skill::Invisibility);
  if (stand) {
    if (!standingInvisible_) ++tally_.invisibleStands;
    move.decision = Decision::Wait;
  }
  standingInvisible_ = stand || (standingInvisible_ && move.decision == Decision::Wait);
  // Seen, with the shield on: the armour takes the shots while he walks on.
  if (!calm && move.decision != Decision::Go && view.HasBadge(Skill::Armor)) move = {};
  return move;
}

Vector3 AutoplayBot::WalkTarget(const AutoplayView& view, double now) {
  // A stalk goes straight for the guard; otherwise the way keeps to the
  // ground the cones seldom cover.
  if (stalked_ != nullptr) return goal_;
  if (now - waypointAt_ >= kWaypointSeconds) {
    waypoint_ = watchMap_.Waypoint(GroundOf(view.heroPosition), GroundOf(goal_));
    waypointAt_ = now;
  }
  return waypoint_ != GroundOf(goal_) ? Vector3(waypoint_.x, goal_.y, waypoint_.y) : goal_;
}

bool AutoplayBot::JoystickMissed(const AutoplayView& view, double now) {
  if (!fingerDown_) {
    headwayAt_ = now;
    headwayFrom_ = view.heroPosition;
    return false;
  }
  if (now - headwayAt_ < kHeadwaySeconds) return false;
  const bool stalled = glm::length(view.heroPosition - headwayFrom_) < kNoHeadway;
  headwayAt_ = now;
  headwayFrom_ = view.heroPosition;
  return stalled;
}

void AutoplayBot::PlayLoss(const AutoplayView& view, double now) {
  // The popup grows in as it opens: its buttons are tapped once it has settled.
  if (lossShownAt_ < 0) lossShownAt_ = now;
  if (now - lossShownAt_ < kPopupSettleSeconds) {
    Lift();
    return;
  }
  if (view.reviveButton && !revivedThisStage_) {
    // A video brings the hero back where he fell; once a stage, then retry.
    if (Tap(*view.reviveButton, now)) revivedThisStage_ = true;
    return;
  }
  if (view.retryButton) {
    Tap(*view.retryButton, now);
    return;
  }
  Lift();
}

Vector3 AutoplayBot::Goal(const AutoplayView& view, double now, std::string& what) {
  if (const SeenGuard* guard = StalkTarget(view, now)) {
    what = aiming_ ? "a guard to throw at" : "a guard's back";
    return {guard->position.x, view.heroPosition.y, guard->position.y};
  }
  if (MerchantDue(view, now)) {
    what = "the merchant";
    return {view.merchant->x, view.heroPosition.y, view.merchant->y};
  }
  if (view.current.sectionType == SectionType::MissionRescue && !view.carryingGirl && view.girlPosition) {
    what = "the girl";
    return *view.girlPosition;
  }
  // The middle of the bridge beyond the section: its exit lies on the way.
  what = view.current.sectionType == SectionType::MissionRescue && !view.carryingGirl ? "the way out (no girl seen)"
                                                                                      : "the way out";
  return view.current.endPoint + Vector3(0, 0, view.bridgeLength * 0.5f);
}

const SeenGuard* AutoplayBot::StalkTarget(const AutoplayView& view, double now) {
  const Vector2 hero = GroundOf(view.heroPosition);
  const SeenGuard* target = nullptr;
  charging_ = false;
  aiming_ = false;
  // With the girl in his arms the hero cannot strike.
  const bool canStrike = !view.carryingGirl;
  if (canStrike && view.AnyConeRed()) {
    // Seen: a guard within a few strides is charged before it can aim.
    float nearest = kChargeRange;
    for (const SeenGuard& guard : view.guards) {
      const float distance = glm::length(hero - guard.position);
      if (!guard.alive || distance >= nearest) continue;
      nearest = distance;
      target = &guard;
      charging_ = true;
    }
  } else if (canStrike && !threats_.Seen(hero, 0)) {
    // Unseen: a guard close by with its back turned is stalked.
    float nearest = kStalkRange;
    for (const SeenGuard& guard : view.guards) {
      if (!guard.alive || (guard.id == rested_ && now < restUntil_)) continue;
      const Vector2 toHero = hero - guard.position;
      const float distance = glm::length(toHero);
      if (distance >= nearest || distance <= 0) continue;
      const Vector2 facing = YawDirection(guard.yaw);
      const float offFacing = std::acos(Math::Clamp(glm::dot(facing, toHero / distance), -1, 1)) * Math::kRad2Deg;
      // A stalk goes on while the hero stays off the guard's front.
      const float behind = guard.id == stalked_ ? kBehindAngle - 40 : kBehindAngle;
      if (offFacing < behind) continue;
      nearest = distance;
      target = &guard;
    }
    if (target == nullptr && view.ammoShown > 0) {
      // With throws in hand, any guard near enough is walked toward (unseen)
      // until the ranged attack button offers him.
      nearest = kAimRange;
      for (const SeenGuard& guard : view.guards) {
        const float distance = glm::length(hero - guard.position);
        if (!guard.alive || (guard.id == rested_ && now < restUntil_) || distance >= nearest) continue;
        nearest = distance;
        target = &guard;
        aiming_ = true;
      }
    }
  }
  const void* id = target != nullptr ? target->id : nullptr;
  if (id != stalked_) {
    stalked_ = id;
    stalkSince_ = now;
    route_.Forget();
  }
  if (stalked_ != nullptr && !charging_ && now - stalkSince_ > kStalkSeconds) {
    rested_ = stalked_;
    restUntil_ = now + kStalkRestSeconds;
    stalked_ = nullptr;
    route_.Forget();
    return nullptr;
  }
  return target;
}

void AutoplayBot::CountEvents(const AutoplayView& view, double now) {
  if (view.heroDead && !wasDead_) {
    ++tally_.deaths;
    stealth_.SetDeaths(++stageDeaths_);
  }
  wasDead_ = view.heroDead;
  // A sighting is red shown after a calm spell: a hero at a fan's edge may
  // flicker it red and green, which is one sighting.
  if (view.AnyConeRed()) {
    if (now - lastRedAt_ > kCalmSpellSeconds) ++tally_.detections;
    lastRedAt_ = now;
  }
  for (const SeenGuard& guard : view.guards)
    if (!guard.alive && std::find(livingGuards_.begin(), livingGuards_.end(), guard.id) != livingGuards_.end())
      ++tally_.kills;
  livingGuards_.clear();
  for (const SeenGuard& guard : view.guards)
    if (guard.alive) livingGuards_.push_back(guard.id);
}

void AutoplayBot::CountUses(const AutoplayView& view) {
  // The interface hides while the game holds the hero (the loss and victory
  // popups): only what changes in play counts.
  if (!view.HeroFree()) return;
  if (view.ammoShown < lastAmmo_) tally_.throws += lastAmmo_ - view.ammoShown;
  lastAmmo_ = view.ammoShown;
  int layers = 0;
  for (const SeenBadge& badge : view.badges)
    if (badge.skill == Skill::Armor) layers = std::max(layers, badge.dimmed ? 1 : 2);
  if (layers < lastArmourLayers_) tally_.armourShots += lastArmourLayers_ - layers;
  lastArmourLayers_ = layers;
  // The Revive badge goes when the skill has brought the hero back.
  const bool revive = view.HasBadge(Skill::Revive);
  if (hadRevive_ && !revive) ++tally_.skillRevives;
  hadRevive_ = revive;
}

std::string AutoplayBot::Purchases() const {
  std::string bought = shopper_.Weapon().empty() ? "" : "weapon " + shopper_.Weapon();
  if (!shopper_.Skills().empty()) bought += (bought.empty() ? "skills " : ", skills ") + Joined(shopper_.Skills(), "+");
  std::vector<std::string> used;
  if (tally_.throws > 0) used.push_back(Count(tally_.throws, "throw"));
  if (tally_.armourShots > 0) used.push_back("armour " + Count(tally_.armourShots, "shot"));
  if (tally_.skillRevives > 0) used.push_back("revive " + Count(tally_.skillRevives, "time"));
  if (tally_.invisibleStands > 0) used.push_back("invisible " + Count(tally_.invisibleStands, "stand"));
  return fmt::format("bought: {}; used: {}", bought.empty() ? "nothing" : bought,
                     used.empty() ? "nothing" : Joined(used, ", "));
}

void AutoplayBot::GiveUpStaleGround(const AutoplayView& view, double now) {
  // Progress is the hero's distance to the goal in a straight line: when it
  // has not shrunk for a while, the ground he is on is given up for a time.
  const float distance = glm::length(GroundOf(goal_) - GroundOf(view.heroPosition));
  if (distance < closestToGoal_ - kGoalGain || goal_ != progressGoal_) {
    closestToGoal_ = distance;
    closestAt_ = now;
    progressGoal_ = goal_;
    return;
  }
  if (now - closestAt_ < kGiveUpGroundSeconds) return;
  watchMap_.Avoid(GroundOf(view.heroPosition), kGiveUpRadius, now + kGiveUpForSeconds);
  waypointAt_ = -1e9;
  closestAt_ = now;
}

void AutoplayBot::FollowSpeed(const AutoplayView& view, double now) {
  // How fast the hero goes under a full push, as a player comes to know it.
  if (fingerDown_ && lastPositionAt_ >= 0 && now > lastPositionAt_) {
    const float seen =
        glm::length(GroundOf(view.heroPosition) - GroundOf(lastPosition_)) / static_cast<float>(now - lastPositionAt_);
    if (seen > 1) speed_ += (seen - speed_) * 0.1f;
  }
  lastPosition_ = view.heroPosition;
  lastPositionAt_ = now;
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

bool AutoplayBot::Tap(const Vector2& window, double now) {
  if (fingerDown_) {
    Lift();
    return false;
  }
  if (now - lastTapAt_ < kRetapSeconds) return false;
  lastTapAt_ = now;
  Input::FeedPointer(true, window);
  tapPending_ = true;
  return true;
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
    threats_.Forget();
    tally_ = {};
    revivedThisStage_ = false;
    stageDeaths_ = 0;
    stealth_.SetDeaths(0);
    shopper_.Forget();
    merchantGivenUp_ = false;
    merchantSince_ = -1;
    backOffUntil_ = -1;
    lastAmmo_ = 0;
    lastArmourLayers_ = 0;
    hadRevive_ = false;
    standingInvisible_ = false;
  }
  if (victorySeen_) {
    // The popup raises the mission number once the reward is paid and saved.
    if (view.mission == mission_) return;
    ++missionsWon_;
    Log::Info("autoplay: mission {} won in {:.1f} s ({} stages, cash {}): deaths {}, kills {}, detections {}; {}",
              mission_, now - missionStart_, view.sectionCount, view.cash, tally_.deaths, tally_.kills,
              tally_.detections, Purchases());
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
    revivedThisStage_ = false;
    stageDeaths_ = 0;
    stealth_.SetDeaths(0);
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
            "{:.2f}, {:.2f}), heading for {} at ({:.2f}, {:.2f}, {:.2f}), path {}, {}",
            waited, view.mission, view.current.stageNum, view.section + 1, view.sectionCount, PhaseName(view.phase),
            view.paused ? ", paused" : "", view.heroPosition.x, view.heroPosition.y, view.heroPosition.z,
            goalName_.empty() ? "nothing yet" : goalName_, goal_.x, goal_.y, goal_.z, PathName(route_.Status()),
            DecisionName(decision_));
        Log::Error("autoplay: mission {} not won: deaths {}, kills {}, detections {}; {}", view.mission, tally_.deaths,
                   tally_.kills, tally_.detections, Purchases());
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
