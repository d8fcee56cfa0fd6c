/*
 * Turns key presses into button presses and runs the delayed opening and closing of popups. Update
 * picks one target per frame: the last active popup in the list, or the screen's own buttons when
 * none is active. Schedule acts at once or hands the popup to a routine that waits first.
 */
#include "game/ui/PopupManager.h"

#include "engine/platform/Input.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"

namespace hb {
namespace {

// True only when the button exists, is active and accepts the press, which lets Update move on to
// the next candidate in mainButtons.
bool Press(const Ref<Button>& button) {
  return button && button->GetEntity().ActiveInHierarchy() && button->PressFromKey();
}

}  // namespace

Popup* PopupManager::TopmostPopup() const {
  for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    if (Popup* popup = it->Get(); popup != nullptr && popup->GetEntity().ActiveInHierarchy()) return popup;
  return nullptr;
}

void PopupManager::Update() {
  const bool back = Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::GamepadStart);
  const bool main = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::GamepadSouth);
  Popup* topmost = TopmostPopup();
  if (topmost == nullptr) {
    if (back || Input::FocusLost()) Press(backButton);
    if (main) Press(mainButton);
    return;
  }
  if (back) Press(topmost->backButton);
  if (main)
    for (const Ref<Button>& button : topmost->mainButtons)
      if (Press(button)) break;
}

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
  // The reference is tested after the wait, since the popup may be gone by then.
  if (popup) popup->Open();
}

Routine PopupManager::IClosePopup(Ref<Popup> popup, float delay) {
  co_await Seconds(delay);
  if (popup) popup->Close();
}

}  // namespace hb
