#pragma once

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/Popup.h"

#include <type_traits>
#include <vector>

namespace hb {

class Button;

// The scene's popups, found, opened and closed by class. There is no stack and
// no exclusivity: several popups may show at once and each caller closes what
// has to go. Lookups walk `popups` from the front and stop at the first popup
// of the class (or of a class derived from it), so a second one is never reached.
//
// The keys of a desktop or a game controller act on the topmost showing popup
// (the last in `popups`, drawn over the others): Esc or Start press its back
// button, Enter or the south button its main button. With no popup showing
// they press the screen's own buttons: `backButton` (the pause button in
// play) and `mainButton` (the ranged attack); the window losing the focus
// presses `backButton` too, so the game pauses as a phone game does when sent
// to the background, and never resumes by itself.
class PopupManager : public SceneSingleton<PopupManager> {
 public:
  // Every popup of the scene; the order decides which answers a lookup, and
  // the last showing one is the topmost.
  std::vector<Ref<Popup>> popups;
  Ref<Button> backButton;
  Ref<Button> mainButton;

  void Update() override;
  // The showing popup drawn over the others, or nullptr.
  Popup* TopmostPopup() const;

  // The first popup of class T, or nullptr after logging
  // "Cannot Find Popup<T's name>".
  template <typename T>
  T* GetPopup() const {
    if (T* popup = FindPopup<T>()) return popup;
    Log::Error("Cannot Find Popup{}", T::kClassName);
    return nullptr;
  }

  // Opens (closes) the first popup of class T of the scene's manager: at once
  // for a delay of exactly 0, otherwise from a routine of the manager after
  // `delay` seconds, which fires whatever happens to the popup meanwhile.
  // Nothing happens, silently, when no popup of the class is registered.
  template <typename T>
  static void OpenPopup(float delay) {
    PopupManager* manager = Instance();
    if (manager == nullptr) return;
    if (T* popup = manager->FindPopup<T>()) manager->Schedule(*popup, delay, true);
  }
  template <typename T>
  static void ClosePopup(float delay) {
    PopupManager* manager = Instance();
    if (manager == nullptr) return;
    if (T* popup = manager->FindPopup<T>()) manager->Schedule(*popup, delay, false);
  }

  // Closes every showing popup, in array order.
  void HideAllPopup();

  Routine IOpenPopup(Ref<Popup> popup, float delay);
  Routine IClosePopup(Ref<Popup> popup, float delay);

 private:
  template <typename T>
  T* FindPopup() const {
    static_assert(std::is_base_of_v<Popup, T>, "popups derive from Popup");
    static_assert(std::is_same_v<T, Popup> || T::kClassName != Popup::kClassName,
                  "each popup class names itself in kClassName");
    for (const Ref<Popup>& ref : popups)
      if (T* popup = dynamic_cast<T*>(ref.Get())) return popup;
    return nullptr;
  }
  void Schedule(Popup& popup, float delay, bool open);
};

}  // namespace hb
