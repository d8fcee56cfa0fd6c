#include "game/ui/PopupManager.h"

namespace hb {

void PopupManager::HideAllPopup() {
  for (const Ref<Popup>& ref : popups)
    if (Popup* popup = ref.Get(); popup != nullptr && popup->IsShowing()) popup->Close();
}

void PopupManager::Schedule(Popup& popup, float delay, bool open) {
  if (delay == 0) {
    if (open)
      popup.Open();
    else
      popup.Close();
    return;
  }
  StartRoutine(open ? IOpenPopup(&popup, delay) : IClosePopup(&popup, delay));
}

Routine PopupManager::IOpenPopup(Ref<Popup> popup, float delay) {
  co_await Seconds(delay);
  if (popup) popup->Open();
}

Routine PopupManager::IClosePopup(Ref<Popup> popup, float delay) {
  co_await Seconds(delay);
  if (popup) popup->Close();
}

}  // namespace hb
