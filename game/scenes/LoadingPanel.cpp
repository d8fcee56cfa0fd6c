/*
 * Builds the loading screen from PopupKit pieces: a backdrop over the whole canvas, a title, and a
 * bar with a horizontally filled image inside it. The caller gets the hidden panel to show and the
 * fill image to drive during a load.
 */
#include "game/scenes/LoadingPanel.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupKit.h"

namespace hb {

using namespace PopupKit;

Entity& BuildLoadingPanel(Entity& canvas, Image*& fill) {
  Entity& panel = AddStretched(canvas, "LoadingPanel").GetEntity();
  AddPanel(panel, {Rgba(40, 30, 96), Rgba(12, 10, 36), kWhite, 0});

  AddLabel(AddRect(panel, "Title", {0.5f, 0.5f}, {0, 150}, {900, 160}).GetEntity(), "LOADING", 110, kWhite, 7);
  Entity& bar = AddRect(panel, "Bar", {0.5f, 0.5f}, {0, -40}, {720, 60}).GetEntity();
  AddPanel(bar, {Rgba(255, 255, 255, 40), Rgba(255, 255, 255, 25), Rgba(255, 255, 255, 90), 30, 4});
  RectTransform& fillRect = AddStretched(bar, "Fill", 8);
  Image& bright = fillRect.GetEntity().AddComponent<Image>();
  bright.color = kGold;
  bright.type = ImageType::Filled;
  bright.fillMethod = FillMethod::Horizontal;
  // The bar starts empty; progress is shown by raising this from 0 towards 1.
  bright.fillAmount = 0;
  bright.raycastTarget = false;
  fill = &bright;
  panel.SetActive(false);
  return panel;
}

}  // namespace hb
