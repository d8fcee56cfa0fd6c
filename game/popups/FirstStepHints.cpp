/*
 * Chooses one hint each frame and puts it on a card. Update asks Due for the hint, and Due also
 * records finished steps in the settings as it goes, so progress is noticed only while Update
 * runs. Show then touches the card only on a change. A refused exit arrives as an event and merely
 * sets a deadline that Due compares with game time.
 */
#include "game/popups/FirstStepHints.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSettings.h"
#include "game/core/MissionPorts.h"
#include "game/level/MoveableObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerPickupController.h"
#include "game/security/Guard.h"
#include "game/security/SecurityManager.h"
#include "game/ui/PopupKit.h"

#include <cmath>

namespace hb {

namespace {

bool Done(std::string_view key) { return GameSettings::Current().GetBool(key, false); }

void MarkDone(std::string_view key) { GameSettings::Current().SetBool(key, true); }

bool CarriesGirl(const Player& hero) {
  const PlayerPickupController* pickup = hero.PickupController();
  return pickup != nullptr && pickup->PickedUpObject && pickup->PickedUpObject->GetEntity().CompareTag("Girl");
}

// Null when the section index lies outside the list, so callers must test it. The pointer leads
// into the list itself and is fetched anew each frame rather than kept.
const SectionData* CurrentSection() {
  const std::vector<SectionData>& sections = LevelSections::Get().Sections();
  const int index = MissionPhase::Get().Section();
  return index >= 0 && static_cast<size_t>(index) < sections.size() ? &sections[index] : nullptr;
}

// Dead or inactive guards don't count, so the sneak hint needs a guard who can still be taken
// down.
bool AGuardStands() {
  const SecurityManager* security = SecurityManager::Instance();
  if (security == nullptr) return false;
  for (const Ref<Guard>& guard : security->Guards())
    if (guard && !guard->IsDead() && guard->GetEntity().ActiveInHierarchy()) return true;
  return false;
}

}  // namespace

std::string_view FirstStepHints::TextOf(Hint hint) {
  switch (hint) {
    case Hint::Move: return "Drag to move";
    case Hint::Sneak: return "Sneak up behind a guard";
    case Hint::Girl: return "Carry the girl out";
    case Hint::NeedTheGirl: return "Not without the girl!";
    case Hint::None: break;
  }
  return {};
}

void FirstStepHints::Awake() {
  // Another refusal while the message is up moves the deadline on: refused at 40 s and again at 41
  // s, it stays until 43.5 s.
  Subscribe<ExitRefused>(*this, [this](const ExitRefused&) { needTheGirlUntil_ = Time::GameTime() + needTheGirlTime; });
}

void FirstStepHints::Start() {
  // Update overwrites anchoredPosition with rest plus lift, so the rest point is read once here;
  // reading it later would add the lift to itself.
  if (hand)
    if (const RectTransform* rect = hand->GetComponent<RectTransform>()) handRest_ = rect->anchoredPosition;
  Show(Hint::None);
}

void FirstStepHints::Update() {
  Show(Due());
  if (shown_ == Hint::Move && hand) {
    // Pressed at the rest point, dragged up and back.
    const float phase = static_cast<float>(std::fmod(Time::GameTime(), static_cast<double>(handPeriod))) / handPeriod;
    // Lift runs 0, 1, 0 as phase goes 0, 0.5, 1, so with handTravel 70 the hand is 70 units up at
    // 0.7 s and back at 1.4 s.
    const float lift = 0.5f - 0.5f * std::cos(phase * 2 * Math::kPi);
    if (RectTransform* rect = hand->GetComponent<RectTransform>())
      rect->anchoredPosition = handRest_ + Vector2(0, handTravel * lift);
  }
}

// The order of the checks is the priority. The move hint returns early, so nothing else is shown
// or marked done until the hero has walked far enough.
FirstStepHints::Hint FirstStepHints::Due() {
  const Player* hero = Player::Instance();
  const MissionPhase& phase = MissionPhase::Get();
  const MovementProtocol protocol = phase.GetMovementProtocol();
  if (hero == nullptr || hero->IsDead || protocol == MovementProtocol::InStasis) return Hint::None;

  const Vector3 at = hero->Transf().Position();
  if (!Done(GameSettings::kHintMoveDone)) {
    // The start is taken on the first frame the hero is free to move, not at scene start. The
    // distance is straight-line, so circling within 1.5 units doesn't count.
    if (!moveStartKnown_) {
      moveStart_ = at;
      moveStartKnown_ = true;
    }
    if (Math::HorizontalDistance(at, moveStart_) < moveDistance) return Hint::Move;
    MarkDone(GameSettings::kHintMoveDone);
  }
  if (Time::GameTime() < needTheGirlUntil_) return Hint::NeedTheGirl;
  const SectionData* section = CurrentSection();
  // The null test is folded in here, which is why section can be dereferenced below wherever
  // inStage holds.
  const bool inStage = protocol == MovementProtocol::InStage && section != nullptr;
  if (!Done(GameSettings::kHintSneakDone)) {
    const SecurityManager* security = SecurityManager::Instance();
    // Marking a step done doesn't return: the same frame goes on to the girl check. It also
    // doesn't depend on inStage, which limits only the showing.
    if (security != nullptr && security->Kills() > 0)
      MarkDone(GameSettings::kHintSneakDone);
    else if (inStage && section->hasEnemies() && AGuardStands())
      return Hint::Sneak;
  }
  if (!Done(GameSettings::kHintGirlDone)) {
    if (CarriesGirl(*hero))
      MarkDone(GameSettings::kHintGirlDone);
    else if (inStage && section->sectionType == SectionType::MissionRescue)
      return Hint::Girl;
  }
  return Hint::None;
}

void FirstStepHints::Show(Hint hint) {
  // Comparing the card's real state as well as the hint makes the first Show(None) from Start hide
  // a card that was built active, though shown_ is already None.
  if (hint == shown_ && card && card->ActiveSelf() == (hint != Hint::None)) return;
  shown_ = hint;
  if (card) card->SetActive(hint != Hint::None);
  if (text) text->text = std::string(TextOf(hint));
  if (hand) hand->SetActive(hint == Hint::Move);
}

FirstStepHints& BuildFirstStepHints(Entity& canvas) {
  using namespace PopupKit;
  // Low on the screen, near the thumb and clear of the mission label at the top.
  Entity& root = AddRect(canvas, "FirstStepHints", {0.5f, 0}, {0, 430}, {880, 130}).GetEntity();
  // The component sits on the root and not on the card, because Show deactivates the card while
  // Update must keep running to find the next hint.
  FirstStepHints& hints = root.AddComponent<FirstStepHints>();
  Entity& card = AddStretched(root, "Card").GetEntity();
  AddPanel(card, {Rgba(40, 30, 86, 225), Rgba(22, 16, 52, 225), Rgba(255, 255, 255, 90), 65, 5}).raycastTarget = false;
  Text& line = AddLabel(AddStretched(card, "Text", 10).GetEntity(), "", 60, kWhite, 5, kInk);
  line.raycastTarget = false;
  Entity& hand = AddRect(card, "Hand", {0.5f, 1}, {0, 90}, {150, 150}).GetEntity();
  AddPicture(hand, HandPicture()).raycastTarget = false;
  hints.card = &card;
  hints.text = &line;
  hints.hand = &hand;
  return hints;
}

}  // namespace hb
