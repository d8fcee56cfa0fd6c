/*
 * Rates a finished stage and plays the rating as a short banner. Show writes both lines and picks
 * at most one badge, then IPlayAnim awaits one element after another. A missing element is skipped
 * without taking any time.
 */
#include "game/popups/StageResultUI.h"

#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace hb {

namespace {
CanvasGroup* GroupOf(const Ref<Text>& text) { return text ? text->GetComponent<CanvasGroup>() : nullptr; }

void PlaceAt(CanvasGroup& group, float height) {
  if (RectTransform* rect = group.GetComponent<RectTransform>()) rect->anchoredPosition = {0, height};
}
}  // namespace

void StageResultUI::Show(int alive, int casualties, bool detected) {
  Ref<CanvasGroup> badge;
  if (casualtyText) {
    casualtyText->color = red;
    // Tested before the kill count, so a stage with nobody left standing reads KILLED EVERYONE
    // even when casualties is 0.
    if (alive == 0) {
      casualtyText->text = "KILLED EVERYONE";
      if (!detected) badge = assassinCanvasGroup;
    } else if (casualties < 1) {
      casualtyText->text = "NO ONE KILLED";
      casualtyText->color = green;
      if (!detected) badge = ghostCanvasGroup;
    } else {
      casualtyText->text = fmt::format("{} KILLED", casualties);
    }
  }
  if (alarmText) {
    alarmText->text = detected ? "ALARMED" : " NO ALARM";
    alarmText->color = detected ? red : green;
  }
  StartRoutine(IPlayAnim(badge));
}

Routine StageResultUI::IPlayAnim(Ref<CanvasGroup> badge) {
  co_await IShowThenFade(GroupOf(casualtyText));
  co_await IShowThenFade(GroupOf(alarmText));
  if (badge) co_await IShowThenFade(badge);
}

Routine StageResultUI::IShowThenFade(Ref<CanvasGroup> group) {
  if (!group) co_return;
  group->alpha = 1;
  co_await Over(T0, [&](float fraction) {
    // The group is tested again at every step, as it may disappear while the routine waits.
    if (group) PlaceAt(*group, y0 + fraction * (y1 - y0));
  });
  co_await Over(T1, [&](float fraction) {
    if (!group) return;
    PlaceAt(*group, y1 + fraction * (y2 - y1));
    group->alpha = 1 - fraction;
  });
}

}  // namespace hb
