#pragma once

#include "engine/scene/Prefab.h"

#include <memory>

namespace hb {

class CashUI;
class Entity;
class FadingSceneTransition;
class FlyingResourceGenerator;
class PopupVictory;
class StageResultUI;

// Builders of the popups, banners and counters: each builds its visual tree
// under `canvas` (an entity with a Canvas, or any element inside one) and
// returns its component. docs/popups.md lists the entity paths.

// Canvas sort orders of the layers (later on top).
inline constexpr int kPopupCanvasOrder = 10;    // popups over the game's interface
inline constexpr int kCounterCanvasOrder = 20;  // the cash counter stays readable over popups
inline constexpr int kFlyingCanvasOrder = 30;   // coins fly over everything but the fade
inline constexpr int kFadeCanvasOrder = 40;     // the fade covers all

// "PopupVictory", inactive. `cashUI` is the counter its coins fly to (may be null).
// pauseBtnObj is left for the scene to set.
PopupVictory& BuildPopupVictory(Entity& canvas, CashUI* cashUI);
// "StageResultUI": the two lines and the two badges, all transparent until shown.
StageResultUI& BuildStageResultUI(Entity& canvas);
// "CashUI": a counter tab at the top right, hidden off the right edge.
CashUI& BuildCashUI(Entity& canvas);
// "FlyingResourceGenerator" over the whole canvas, with a flying coin.
FlyingResourceGenerator& BuildFlyingResourceGenerator(Entity& canvas);
// "FadingSceneTransition": a full-screen black image, idle.
FadingSceneTransition& BuildFadingSceneTransition(Entity& canvas);

// A coin that bursts out and flies to its target, shrinking a little.
std::shared_ptr<const Prefab> MakeFlyingCoinPrefab();

}  // namespace hb
