#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/core/MissionTypes.h"

#include <string>

// What happens in a mission, told on the scene's event channel: a subsystem
// publishes the notice where the thing happens, and the mission flow, the
// interface and the services subscribe to what concerns them. Nobody who
// publishes knows who listens.
namespace hb {

// ---- the hero walks the level ----

// The hero passed the current section's start (the flow puts him InStage).
struct SectionEntered {};
// The hero passed the current section's end (the flow puts him InBridge).
struct SectionExited {};
// The hero reached the end of the mission's last stage without the girl: the
// way out stays shut and he stops there (told once per arrival at the end).
struct ExitRefused {};
// The bridge before the next stage asks for an interstitial, at this placement.
struct InterstitialAsked {
  std::string location;
};

// ---- the hero's life ----

// The hero was killed where `hitPosition` is (his hit effect plays there).
struct HeroDied {
  Vector3 hitPosition{0, 0, 0};
};
// The hero died with no life left: the stage is lost and the loss popup opens
// `lossPopupDelay` seconds from now.
struct HeroOutOfLives {
  float lossPopupDelay = 0;
};
// The hero came back to life in the current section.
struct HeroRevived {};
// The stage played on its own (level-design mode) ended.
struct DesignedStageEnded {
  bool won = false;
};

// ---- money, merchant and skills ----

// Collected money reaches the cash counter, which counts by `amount`.
struct CashCounted {
  int amount = 0;
  bool hideAfter = true;
};
// The hero stepped onto the merchant's spot.
struct MerchantTouched {};
// The hero took a skill (from the merchant): the skill panel shows it, then
// the hero's effect starts.
struct SkillGained {
  Skill skill = Skill::Invisibility;
};
// The armour absorbed its first shot: one shield layer is left.
struct ArmorDimmed {};
// A skill ran out or was used up.
struct SkillLost {
  Skill skill = Skill::Invisibility;
};
// The hero's effect store pays one pending undetection reward, at the hero's
// `position`; the stage's security pays the cash (10, tripled under MoneyX3).
// Nothing in play queues one yet (docs/player.md).
struct UndetectionRewardDue {
  Vector3 position{0, 0, 0};
};

// ---- the player's choices in the popups ----

// The loss popup's retry: the hero starts the current stage again.
struct RetryChosen {};
// The loss popup's revive or retry in level-design mode: the stage played on
// its own starts over (its scene loads again).
struct DesignedStageRetried {};
// The pause popup closed: play goes on.
struct PauseClosed {};
// The pause popup's main-menu button; the loading bar shows at least `minLoadTime` seconds.
struct MainMenuChosen {
  float minLoadTime = 0;
};
// The pause popup's colour-blind switch changed the setting (GameSettings):
// the cones take the pair it names.
struct ConeColorsChosen {
  bool colorBlind = false;
};
// A popup over play asks for the hero's phase: InStasis holds him still
// while it shows, and on closing it hands back the phase it found.
struct MovementProtocolAsked {
  MovementProtocol protocol = MovementProtocol::InStasis;
};
// The victory popup came up: the hero holds still.
struct VictoryShown {};
// The victory popup paid its reward and closed: the next mission loads.
struct RewardClaimed {};

// Publishes `notice` on the channel of `from`'s scene.
template <typename Notice>
void Publish(const Component& from, const Notice& notice) {
  from.GetEntity().GetScene().Events().Publish(notice);
}

// `owner` hears every `Notice` of its scene while it lives.
template <typename Notice, typename Handler>
void Subscribe(const Component& owner, Handler&& handler) {
  owner.GetEntity().GetScene().Events().Subscribe<Notice>(owner, std::forward<Handler>(handler));
}

}  // namespace hb
