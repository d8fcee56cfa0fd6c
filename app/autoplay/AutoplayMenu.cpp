/*
 * Steers the bot through the main menu by naming one tap position at a time, without touching the
 * input itself. NextTap picks the position from the screen that is up: the main menu, the shop, or
 * else the vehicle selection. What a tap would change in the bookkeeping waits in commit_ until
 * Tapped runs it, so a position that is returned but not tapped leaves no trace. The bookkeeping
 * covers one visit: a different MainMenuManager resets it, and once the menu is loading, Report
 * logs the outcome.
 */
#include "app/autoplay/AutoplayMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPrefabs.h"
#include "game/menu/ShopManager.h"
#include "game/prefabs/Skin.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

namespace hb {

namespace {

const Entity* Find(const std::string& path) { return Engine::Current().Scenes().Find(path); }

bool Shown(const std::string& path) {
  const Entity* entity = Find(path);
  return entity != nullptr && entity->ActiveInHierarchy();
}

// A missing entity, a hidden one and one without a RectTransform all give nullopt, which NextTap's
// caller receives as no tap for now.
std::optional<Vector2> Centre(const std::string& path) {
  const Entity* entity = Find(path);
  if (entity == nullptr || !entity->ActiveInHierarchy()) return std::nullopt;
  const RectTransform* rect = entity->GetComponent<RectTransform>();
  if (rect == nullptr) return std::nullopt;
  return rect->WindowRect().Center();
}

// A skin button's look, on or off as authored (whether or not the menu shows now).
bool LookOn(int skin, const char* look) {
  const Entity* entity = Find(fmt::format("{}/{}", MainMenuPaths::SkinButton(skin), look));
  return entity != nullptr && entity->ActiveSelf();
}

// The black of a view change covers the screen and takes every touch.
bool Fading() {
  const Entity* fade = Find("Canvas/FadingSceneTransition");
  const Image* black = fade != nullptr ? fade->GetComponent<Image>() : nullptr;
  return black != nullptr && black->Enabled();
}

}  // namespace

void AutoplayMenu::Reset() {
  visitStart_ = std::chrono::steady_clock::now();
  skinsTapped_.clear();
  videoTaps_ = 0;
  shopOpened_ = false;
  boughtIndex_ = -1;
  boughtPrice_.clear();
  reported_ = false;
  tapped_ = false;
  commit_ = nullptr;
}

// Sets tapped_ even when no commit_ waits, as for PLAY, because Report reads a visit without taps
// as a first launch. Clearing commit_ keeps a second call from counting the same tap twice.
void AutoplayMenu::Tapped() {
  tapped_ = true;
  if (commit_) commit_();
  commit_ = nullptr;
}

std::optional<Vector2> AutoplayMenu::NextTap(const AutoplayView& view) {
  MainMenuManager* menu = MainMenuManager::Instance();
  if (menu == nullptr) return std::nullopt;
  if (menu_.Get() != menu) {
    menu_.Reset(menu);
    Reset();
  }
  if (menu->IsLoading()) {
    Report();
    return std::nullopt;
  }
  // Drops a step whose tap did not happen. Otherwise a later tap on PLAY, which sets no step of
  // its own, would run it.
  commit_ = nullptr;
  if (Fading()) return std::nullopt;
  if (Shown(MainMenuPaths::kMenu)) return InMainMenu(view);
  if (Shown(MainMenuPaths::kShop)) return InShop();
  // The vehicle selection: its play button, unless a purchase rides on by itself.
  return Centre(MainMenuPaths::kSelectionPlay);
}

std::optional<Vector2> AutoplayMenu::InMainMenu(const AutoplayView& view) {
  const std::chrono::duration<double> visit = std::chrono::steady_clock::now() - visitStart_;
  // Whichever limit is reached first, time or taps, ends the interest in videos, so a badge that
  // stays up cannot hold the bot back from PLAY.
  const bool waitingForVideos = visit.count() < kVideoWaitSeconds && videoTaps_ < kVideoTaps;
  // In order, so the newest unlocked is the one worn: an unlock puts the skin on.
  for (int skin = 0; skin < kSkinCount; ++skin)
    if (LookOn(skin, "Video") && waitingForVideos) {
      commit_ = [this, skin] {
        skinsTapped_.insert(skin);
        ++videoTaps_;
      };
      return Centre(MainMenuPaths::SkinButton(skin));
    }
  // The shop is entered once a visit; without the flag, a badge still showing after the way back
  // would send the bot in again.
  if (Shown(MainMenuPaths::kShopBadge) && !shopOpened_) {
    commit_ = [this] { shopOpened_ = true; };
    return Centre(MainMenuPaths::kShopButton);
  }
  return view.playButton;
}

std::optional<Vector2> AutoplayMenu::InShop() {
  if (boughtIndex_ >= 0) return std::nullopt;  // the purchase plays on by itself
  // The boats go from the cheapest up: the first buy button at full strength.
  for (int boat = 0; boat < ShopManager::VehicleNum; ++boat) {
    const Entity* buy = Find(MainMenuPaths::BuyButton(boat));
    if (buy == nullptr || !buy->ActiveInHierarchy()) continue;
    const CanvasGroup* group = buy->GetComponent<CanvasGroup>();
    // A button without a CanvasGroup counts as full strength; one at alpha 0.5 is passed over for
    // the next boat.
    if (group != nullptr && group->alpha < 1) continue;
    std::string price;
    if (const Entity* label = buy->FindChild("Face/Price"))
      if (const Text* text = label->GetComponentInChildren<Text>(true)) price = text->text;
    commit_ = [this, boat, price] {
      boughtIndex_ = boat;
      boughtPrice_ = price;
    };
    return Centre(MainMenuPaths::BuyButton(boat));
  }
  return Centre(MainMenuPaths::kShopBack);
}

void AutoplayMenu::Report() {
  if (reported_) return;
  reported_ = true;
  if (!tapped_) {
    Log::Info("autoplay: main menu: a first launch, straight into the first mission");
    return;
  }
  std::vector<std::string> unlocked;
  // A skin tapped but still without its "Owned" look is left out, so only taps that led to an
  // unlock are logged.
  for (int skin : skinsTapped_)
    if (LookOn(skin, "Owned")) unlocked.emplace_back(SkinName(static_cast<Skin>(skin)));
  std::string worn = "none";
  for (int skin = 0; skin < kSkinCount; ++skin)
    if (LookOn(skin, "Selected")) worn = SkinName(static_cast<Skin>(skin));
  const std::string skins =
      unlocked.empty() ? "no skin unlocked" : fmt::format("unlocked {} for videos", fmt::join(unlocked, ", "));
  // Boat 0 is a valid purchase, so -1 marks none, and the titles are indexed only after this test.
  const std::string boat = boughtIndex_ >= 0
                               ? fmt::format("bought boat {} ({}) for {} cash and rode it into the mission",
                                             boughtIndex_, ShopManager::VehicleTitles[boughtIndex_], boughtPrice_)
                               : "tapped PLAY";
  Log::Info("autoplay: main menu: {}, wearing {}; {}", skins, worn, boat);
}

}  // namespace hb
