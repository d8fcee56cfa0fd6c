/*
 * Builds a fresh AutoplayView on each call of Look from the objects of the running scene. Look
 * finds the mission's manager and, while its entity is active, hands over to LookAtGameplay, which
 * gathers hero, watchers, bushes, merchant, shop, displays and end popups in turn; otherwise the
 * main menu is tried. What takes a search or some arithmetic is kept between calls: popups, the
 * girl, the watcher pool, bush footprints and the drawn points of the cones. Each of these is
 * renewed by its own test, so a change to how the scene is built must still trip that test.
 */
#include "app/autoplay/AutoplayView.h"

#include "engine/core/Engine.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/MissionPorts.h"
#include "game/core/PlayerDataManager.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/MoveableObject.h"
#include "game/menu/MainMenuManager.h"
#include "game/merchant/MerchantPopup.h"
#include "game/merchant/MidLevelShopButton.h"
#include "game/merchant/MidLevelShopManager.h"
#include "game/merchant/PopupMidLevelShop.h"
#include "game/player/Player.h"
#include "game/player/PlayerAttackController.h"
#include "game/player/PlayerPickupController.h"
#include "game/player/PlayerSkillUI.h"
#include "game/player/PlayerSkillUIPanel.h"
#include "game/player/WeaponAmmoIconPack.h"
#include "game/player/WeaponAmmoUI.h"
#include "game/popups/LossPausePopups.h"
#include "game/popups/PopupVictory.h"
#include "game/prefabs/WeaponModels.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/security/Guard.h"
#include "game/security/MachineGun.h"
#include "game/security/SecurityCamera.h"
#include "game/security/ViewCone.h"
#include "game/ui/PopupManager.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace hb {
namespace {

constexpr const char* kGirlTag = "Girl";
// A badge's picture fades to 100 / 255 when dimmed; below this it reads as dimmed.
constexpr float kDimmedAlpha = 0.7f;

// The centre of an interface element in window pixels, while it is on screen.
std::optional<Vector2> ShownCentre(const Entity* element) {
  // A missing element gives an empty result just as a hidden one does, so callers pass in what
  // Find returns without a test.
  if (element == nullptr || !element->ActiveInHierarchy()) return std::nullopt;
  const RectTransform* rect = element->GetComponent<RectTransform>();
  if (rect == nullptr) return std::nullopt;
  return rect->WindowRect().Center();
}

}  // namespace

// A fan as the player sees it: its mesh's points where its renderer draws them.
std::optional<SeenCone> AutoplayEyes::LookAtCone(const ViewCone& cone, FanLook& look) {
  // The mesh's first point is taken as the apex and the others as the rim, in mesh order, so three
  // points is the least that makes a fan. A cone that is not drawn gives nothing, even if its
  // component is there.
  const MeshRenderer* fan = cone.meshRenderer.Get();
  if (fan == nullptr || !fan->GetEntity().ActiveInHierarchy() || !fan->Enabled() || !cone.mesh ||
      cone.mesh->positions.size() < 3)
    return std::nullopt;
  SeenCone seen;
  seen.id = &cone;
  // Where the renderer draws each point (Transform::TransformPoint), its matrix read once.
  const Matrix4 place = fan->GetEntity().GetTransform().LocalToWorld();
  // The mesh, its version and the renderer's matrix together fix where the points are drawn, so
  // while all three match the last look the stored points are reused. Code that changes the mesh's
  // positions must also change its version, or a fan that has not moved keeps its old outline
  // here.
  if (look.mesh != cone.mesh.get() || look.version != cone.mesh->Version() || look.place != place) {
    look.mesh = cone.mesh.get();
    look.version = cone.mesh->Version();
    look.place = place;
    const auto drawnAt = [&place](const Vector3& point) { return GroundOf(Vector3(place * Vector4(point, 1))); };
    look.apex = drawnAt(cone.mesh->positions[0]);
    look.rim.clear();
    for (size_t i = 1; i < cone.mesh->positions.size(); ++i) look.rim.push_back(drawnAt(cone.mesh->positions[i]));
  }
  seen.apex = look.apex;
  // The yaw of the cone's world rotation, worked out again only when the
  // rotation's bits change (so a -0 and a 0 are told apart, as the angles are).
  const Quaternion rotation = cone.GetTransform().Rotation();
  if (std::memcmp(&rotation, &look.rotation, sizeof rotation) != 0) {
    look.rotation = rotation;
    look.yaw = Math::ToEuler(rotation).y;
  }
  seen.yaw = look.yaw;
  seen.rim = look.rim;
  // Compared by identity, not by colour. The null test keeps a fan without a material from
  // matching a matRed that is not set.
  seen.red = fan->material != nullptr && fan->material == cone.matRed;
  return seen;
}

namespace {

Entity* FindTagged(Entity& root, std::string_view tag) {
  if (root.CompareTag(tag) && root.ActiveInHierarchy()) return &root;
  for (const auto& child : root.Children())
    if (Entity* found = FindTagged(*child, tag)) return found;
  return nullptr;
}

}  // namespace

AutoplayView AutoplayEyes::Look() {
  AutoplayView view;
  // A mission's manager comes with a scene load: it is looked for once a load.
  const int loads = Engine::Current().Scenes().LoadCount();
  // The load count is noted before the search, so a load that brings no manager is searched once
  // and then left until the next load. sceneSerial_ goes up only when a manager is found, and the
  // popups and the girl held from the earlier scene are dropped with it.
  if (!game_ && loads != searchedAtLoad_) {
    searchedAtLoad_ = loads;
    game_.Reset(GameManager::Instance());
    if (game_) {
      ++sceneSerial_;
      victory_.Reset();
      shop_.Reset();
      girl_.Reset();
    }
  }
  if (game_ && game_->GetEntity().ActiveInHierarchy()) {
    LookAtGameplay(*game_, view);
    return view;
  }
  // The menu's scene, whichever of its views shows (the play button only in one).
  if (MainMenuManager::Instance() != nullptr) {
    view.screen = AutoplayView::Screen::MainMenu;
    view.playButton = ShownCentre(Engine::Current().Scenes().Find(MainMenuPaths::kPlayButton));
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
  const LevelSections& level = LevelSections::Get();
  view.sectionCount = static_cast<int>(level.Sections().size());
  if (view.HasSection()) view.current = level.Sections()[view.section];
  view.bridgeLength = level.BridgeLength();
  view.cash = PlayerDataManager::PlayerData().Cash();

  if (const Player* hero = Player::Instance(); hero != nullptr && hero->GetEntity().ActiveInHierarchy()) {
    view.heroShown = true;
    view.heroDead = hero->IsDead;
    view.heroPosition = hero->Transf().Position();
    const PlayerPickupController* arms = hero->PickupController();
    // Set before the search for the girl below, which is skipped while he has her in his arms.
    view.carryingGirl =
        arms != nullptr && arms->PickedUpObject && arms->PickedUpObject->GetEntity().CompareTag(kGirlTag);
  }
  if (view.HasSection() && view.current.sectionType == SectionType::MissionRescue && !view.carryingGirl)
    view.girlPosition = FindGirl(level.StageEnvironmentTransf());
  LookAtWatchers(view);
  LookAtBushes(level.StageEnvironmentTransf(), view);
  LookAtMerchant(level.StageEnvironmentTransf(), view);
  LookAtShop(view);
  LookAtHeroDisplays(view);

  Scene* scene = &game.GetEntity().GetScene();
  // The buttons are read only under an active loss popup, and each on its own: one that is hidden
  // stays empty while the other can still be tapped.
  if (const Entity* loss = scene->Find(LossPausePaths::kPopupLoss); loss != nullptr && loss->ActiveInHierarchy()) {
    view.lossShown = true;
    view.reviveButton = ShownCentre(scene->Find(LossPausePaths::kReviveButton));
    view.retryButton = ShownCentre(scene->Find(LossPausePaths::kRetryButton));
  }

  // Asked for again each frame until the popup manager gives one, then held until a new mission's
  // manager is found.
  if (!victory_)
    if (PopupManager* popups = PopupManager::Instance()) victory_.Reset(popups->GetPopup<PopupVictory>());
  if (victory_ && victory_->IsShowing()) {
    view.victoryShown = true;
    view.claimButton = ShownCentre(victory_->noThanksBtnObj.Get());
  }
}

void AutoplayEyes::LookAtWatchers(AutoplayView& view) {
  if (!security_) {
    const Entity* levelEntity = Engine::Current().Scenes().Find(GameplayPaths::kLevelManager);
    const LevelManager* level = levelEntity != nullptr ? levelEntity->GetComponent<LevelManager>() : nullptr;
    if (level == nullptr) return;
    security_ = level->securityTransf;
  }
  if (!security_) return;
  // The watchers are pooled under one parent: they are looked for again only
  // when the pool has grown, and shown each frame by whether they are out.
  if (security_->Children().size() != watchers_.size()) FindWatchers();
  for (Watcher& watcher : watchers_) {
    if (!watcher.root || !watcher.root->ActiveInHierarchy()) continue;
    const Transform& place = watcher.root->GetTransform();
    if (watcher.post) view.posts.push_back(GroundOf(place.Position()));
    if (const Guard* guard = watcher.guard.Get())
      view.guards.push_back({guard, GroundOf(place.Position()), place.EulerAngles().y, !guard->IsDead()});
    for (size_t i = 0; i < watcher.cones.size(); ++i) {
      const ViewCone* cone = watcher.cones[i].Get();
      if (cone == nullptr || !cone->GetEntity().ActiveInHierarchy()) continue;
      // LookAtCone knows only the cone, so the guard flag is added here, from the watcher that
      // owns it. looks[i] is the store for cones[i], and the two lists must stay the same length.
      if (std::optional<SeenCone> seen = LookAtCone(*cone, watcher.looks[i])) {
        seen->guard = watcher.guard.Get() != nullptr;
        view.cones.push_back(std::move(*seen));
      }
    }
  }
}

// Each child of the pool gets an entry, even one with no guard, post or cone, so the sizes match
// afterwards and the search does not repeat each frame. Rebuilding drops the stored looks, so the
// points are worked out anew at the next look.
void AutoplayEyes::FindWatchers() {
  watchers_.clear();
  for (const auto& child : security_->Children()) {
    Watcher& watcher = watchers_.emplace_back();
    watcher.root.Reset(child.get());
    watcher.guard.Reset(child->GetComponent<Guard>());
    watcher.post = child->GetComponent<MachineGun>() != nullptr || child->GetComponent<SecurityCamera>() != nullptr;
    std::vector<ViewCone*> cones;
    child->GetComponentsInChildren(cones, true);
    for (ViewCone* cone : cones) watcher.cones.emplace_back(cone);
    watcher.looks.resize(watcher.cones.size());
  }
}

void AutoplayEyes::LookAtBushes(Entity* stage, AutoplayView& view) {
  if (stage == nullptr) return;
  // Footprints are measured once for a stage, so a bush is expected to stay put while its stage
  // lasts. Each box comes from position and scale alone, without rotation: a centre at x 4 with
  // scale 2 spans x 3 to 5. A stage without bushes leaves the list empty.
  if (bushStage_.Get() != stage) {
    bushStage_.Reset(stage);
    stageBushes_.clear();
    const Entity* bushes = stage->FindChild("Bushes");
    if (bushes != nullptr) {
      for (const auto& bush : bushes->Children()) {
        const Vector3 centre = bush->GetTransform().Position();
        const Vector3 half = bush->GetTransform().LossyScale() * 0.5f;
        stageBushes_.push_back({GroundOf(centre - half), GroundOf(centre + half)});
      }
    }
  }
  view.bushes = stageBushes_;
}

void AutoplayEyes::LookAtMerchant(Entity* stage, AutoplayView& view) {
  const Entity* merchant = stage != nullptr ? stage->FindChild("Merchant") : nullptr;
  const Entity* figure = merchant != nullptr ? merchant->FindChild("Figure") : nullptr;
  if (figure == nullptr || !figure->ActiveInHierarchy()) return;
  // He stands behind his stall, facing the path: the place to go is in front of it.
  view.merchant = GroundOf(merchant->GetTransform().Position());
}

std::optional<SeenShop> LookAtShop(const PopupMidLevelShop& popup) {
  if (!popup.IsShowing()) return std::nullopt;
  SeenShop shop;
  shop.settled = popup.panelRect && popup.panelRect->GetTransform().LocalScale().x >= 1;
  shop.closeButton = ShownCentre(Engine::Current().Scenes().Find(MerchantPaths::kCloseButton));
  const MidLevelShopManager* records = MidLevelShopManager::Instance();
  const UiSystem* ui = UiSystem::Get();
  for (size_t slot = 0; slot < shop.goods.size(); ++slot) {
    const MidLevelShopButton* button = popup.shopBtns[slot].Get();
    // A missing button leaves its slot at the defaults instead of closing the gap, so slot numbers
    // still match the shopper's.
    if (button == nullptr) continue;
    SeenGood& good = shop.goods[slot];
    good.name = button->skillNameText ? button->skillNameText->text : "";
    good.videoButton = ShownCentre(button->adBtnObj.Get());
    good.buyButton = ShownCentre(button->purchaseBtnObj.Get());
    good.taken = button->purchasedTextObj && button->purchasedTextObj->ActiveInHierarchy();
    // The weapon's caption is only "WEAPON": which one it is, its picture tells.
    const CpuTexture* picture = button->avatar ? button->avatar->sprite.texture : nullptr;
    if (records == nullptr || ui == nullptr || picture == nullptr) continue;
    for (const ShopWeapon& weapon : records->ShopWeapons()) {
      // The pictures shown are made; asking for the others would paint them.
      const size_t index = static_cast<size_t>(weapon.WeaponIndex());
      // The bound guards the read of the names below, and a negative index, made huge by the cast,
      // fails it too. With no match the good keeps its caption and is not marked as a weapon.
      if (ui->FindSharedTexture(weapon.shopAvatar.key) != picture || index >= kThrowWeaponNames.size()) continue;
      good.weapon = true;
      good.name = kThrowWeaponNames[index];
    }
  }
  return shop;
}

void AutoplayEyes::LookAtShop(AutoplayView& view) {
  if (!shop_)
    if (PopupManager* popups = PopupManager::Instance()) shop_.Reset(popups->GetPopup<PopupMidLevelShop>());
  // The hb:: is needed: inside the class the plain name finds the member function, which hides the
  // free one.
  if (const PopupMidLevelShop* popup = shop_.Get()) view.shop = hb::LookAtShop(*popup);
}

void AutoplayEyes::LookAtHeroDisplays(AutoplayView& view) {
  if (const PlayerSkillUIPanel* panel = PlayerSkillUIPanel::Instance())
    for (const Ref<PlayerSkillUI>& badge : panel->playerSkillUIs) {
      if (!badge || !badge->GetEntity().ActiveInHierarchy()) continue;
      // A badge dimmed to 100 / 255 has an alpha of about 0.39, under the 0.7 limit. A badge
      // without a picture counts as not dimmed.
      const bool dimmed = badge->avatarImg && badge->avatarImg->color.w < kDimmedAlpha;
      view.badges.push_back({badge->Skill().SkillName(), dimmed});
    }
  const Player* hero = Player::Instance();
  const PlayerAttackController* attack = hero != nullptr ? hero->GetComponent<PlayerAttackController>() : nullptr;
  if (attack == nullptr) return;
  const Image* fill = attack->rangedAttackBtnFillImg.Get();
  // A fill below 1 leaves the button out of the view, so the bot has nothing to tap until it is
  // full. Without a fill picture the button counts as ready.
  if (fill == nullptr || fill->fillAmount >= 1) view.rangedButton = ShownCentre(attack->rangedAttackBtnObj.Get());
  if (const WeaponAmmoUI* ammo = attack->weaponAmmoUI.Get())
    for (const Ref<WeaponAmmoIconPack>& icon : ammo->weaponAmmoIcons) {
      // A cleared icon shrinks away and hides its pictures; its slot stays.
      const bool shown = icon && std::ranges::any_of(icon->iconObjs, [](const Ref<Entity>& picture) {
                           return picture && picture->ActiveInHierarchy();
                         });
      if (shown) ++view.ammoShown;
    }
}

std::optional<Vector3> AutoplayEyes::FindGirl(Entity* stage) {
  if (stage == nullptr) return std::nullopt;
  // She is looked for again when the stage changes or a retry rebuilt her.
  if (!girl_ || girlStage_.Get() != stage) {
    // The stage is recorded even when no girl is found; girl_ then stays empty, so the search runs
    // again at the next call.
    girlStage_.Reset(stage);
    girl_.Reset(FindTagged(*stage, kGirlTag));
  }
  // Once found she is kept while hidden, and no position is given until she shows again.
  if (!girl_ || !girl_->ActiveInHierarchy()) return std::nullopt;
  return girl_->GetTransform().Position();
}

}  // namespace hb
