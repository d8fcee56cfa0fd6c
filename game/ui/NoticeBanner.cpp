/*
 * Shows queued player notices one after another. While a message is up, Update only counts its
 * time; otherwise it asks PlayerNotices for the next. AddNoticeBanner builds the strip and
 * connects it.
 */
#include "game/ui/NoticeBanner.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerNotices.h"
#include "game/ui/PopupKit.h"

namespace hb {

void NoticeBanner::Update() {
  if (showing_) {
    shownFor_ += Time::UnscaledDeltaTime();
    if (shownFor_ < showSeconds) return;
    showing_ = false;
    // There is no return here, so a waiting message replaces the old one in the same frame.
    panel->SetActive(false);
  }
  std::optional<std::string> next = PlayerNotices::TakeNext();
  if (!next) return;
  label->text = std::move(*next);
  panel->SetActive(true);
  showing_ = true;
  shownFor_ = 0;
}

NoticeBanner& AddNoticeBanner(Entity& canvas) {
  using namespace PopupKit;
  // Below the pause button and the cash counter, above the play area.
  RectTransform& strip = AddRect(canvas, "NoticeBanner", {0.5f, 1}, {0, -340}, {980, 170});
  Entity& entity = strip.GetEntity();
  AddPanel(entity, {Rgba(60, 20, 30, 235), Rgba(40, 12, 22, 235), Rgba(255, 200, 90), 28, 5});
  Text& text = AddLabel(AddStretched(entity, "Label", 28).GetEntity(), "", 38);
  text.wrap = true;
  // The component goes on the canvas, not on the strip, so hiding the strip does not deactivate
  // the entity that must keep polling.
  NoticeBanner& banner = canvas.AddComponent<NoticeBanner>();
  banner.panel = &entity;
  banner.label = &text;
  entity.SetActive(false);
  return banner;
}

}  // namespace hb
