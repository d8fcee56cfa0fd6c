#include "app/autoplay/AutoplayView.h"

#include "engine/core/Engine.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"
#include "game/level/MoveableObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerPickupController.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupVictory.h"

#include <functional>

namespace hb {
namespace {

constexpr const char* kGirlTag = "Girl";

// The centre of an interface element in window pixels, while it is on screen.
std::optional<Vector2> ShownCentre(const Entity* element) {
  if (element == nullptr || !element->ActiveInHierarchy()) return std::nullopt;
  const RectTransform* rect = element->GetComponent<RectTransform>();
  if (rect == nullptr) return std::nullopt;
  return rect->WindowRect().Center();
}

Entity* FindTagged(Entity& root, std::string_view tag) {
  if (root.CompareTag(tag) && root.ActiveInHierarchy()) return &root;
  for (const auto& child : root.Children())
    if (Entity* found = FindTagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

AutoplayView AutoplayEyes::Look() {
  AutoplayView view;
  if (!game_) {
    game_.Reset(GameManager::Instance());
    if (game_) {
      ++sceneSerial_;
      victory_.Reset();
      girl_.Reset();
    }
  }
  if (game_ && game_->GetEntity().ActiveInHierarchy()) {
    LookAtGameplay(*game_, view);
    return view;
  }
  if (std::optional<Vector2> play = ShownCentre(Engine::Current().Scenes().Find(MainMenuPaths::kPlayButton))) {
    view.screen = AutoplayView::Screen::MainMenu;
    view.playButton = play;
  }
  return view;
}

void AutoplayEyes::LookAtGameplay(GameManager& game, AutoplayView& view) {
  view.screen = AutoplayView::Screen::Gameplay;
  view.sceneSerial = sceneSerial_;
  view.mission = game.Level();
  view.phase = game.GetMovementProtocol();
  view.paused = game.IsPaused();
  view.section = game.Section();
  view.sectionCount = static_cast<int>(game.SectionDatas().size());
  if (view.HasSection()) view.current = game.SectionDatas()[view.section];
  view.bridgeLength = game.BridgeLength();
  view.cash = PlayerDataManager::PlayerData().Cash();

  if (const Player* hero = Player::Instance(); hero != nullptr && hero->GetEntity().ActiveInHierarchy()) {
    view.heroShown = true;
    view.heroDead = hero->IsDead;
    view.heroPosition = hero->Transf().Position();
    const PlayerPickupController* arms = hero->PickupController();
    view.carryingGirl = arms != nullptr && arms->PickedUpObject && arms->PickedUpObject->GetEntity().CompareTag(kGirlTag);
  }
  if (view.HasSection() && view.current.sectionType == SectionType::MissionRescue && !view.carryingGirl)
    view.girlPosition = FindGirl(game.StageEnvironmentTransf());

  if (!victory_)
    if (PopupManager* popups = PopupManager::Instance()) victory_.Reset(popups->GetPopup<PopupVictory>());
  if (victory_ && victory_->IsShowing()) {
    view.victoryShown = true;
    view.claimButton = ShownCentre(victory_->noThanksBtnObj.Get());
  }
}

std::optional<Vector3> AutoplayEyes::FindGirl(Entity* stage) {
  if (stage == nullptr) return std::nullopt;
  // She is looked for again when the stage changes or a retry rebuilt her.
  if (!girl_ || girlStage_.Get() != stage) {
    girlStage_.Reset(stage);
    girl_.Reset(FindTagged(*stage, kGirlTag));
  }
  if (!girl_ || !girl_->ActiveInHierarchy()) return std::nullopt;
  return girl_->GetTransform().Position();
}

}  // namespace hb
