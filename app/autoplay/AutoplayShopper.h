#pragma once

#include "app/autoplay/AutoplayView.h"

#include <array>
#include <string>
#include <vector>

namespace hb {

// What the bot does at the merchant's counter, from what the open shop shows:
// it buys the weapon when the cash counter shows at least its price, taps
// each skill's video badge once (with no video ready the slot stays open and
// is left so, as a player would after one try), then taps the close button;
// a shop opened again after that is closed at once.
// It also keeps what the mission's shop gave, by the goods seen taken.
class AutoplayShopper {
 public:
  // The weapon's price, cash: the counter must show this much before its button is tapped.
  static constexpr int kWeaponPrice = 300;

  // A button to tap: slot 0 to 2, or kClose for the close button.
  struct Tap {
    static constexpr int kClose = -1;
    int slot = kClose;
    Vector2 window{0, 0};
  };

  // The button to tap now on `shop` with `cash` on the counter, or nullopt
  // while the panel is still growing in (or nothing is left to tap).
  std::optional<Tap> Next(const SeenShop& shop, int cash) const;
  // The tap went down: a slot is not tapped again, and after the close
  // button the visit is over.
  void Tapped(const Tap& tap);
  // Notes the goods now taken (each named once).
  void Observe(const SeenShop& shop);
  // The shop has been closed this mission (the merchant is not visited again).
  bool Done() const { return closed_; }

  // What the shop gave: the weapon's name (empty for none) and the skills' names.
  const std::string& Weapon() const { return weapon_; }
  const std::vector<std::string>& Skills() const { return skills_; }

  // A new mission: a new merchant, new goods.
  void Forget() { *this = {}; }

 private:
  std::array<bool, 3> tapped_{false, false, false};
  std::array<bool, 3> noted_{false, false, false};
  bool closed_ = false;
  std::string weapon_;
  std::vector<std::string> skills_;
};

}  // namespace hb
