/*
 * Chooses one shop tap at a time: Next only proposes, Tapped records a tap that went down, and
 * Observe separately notes what the shop shows as taken.
 */
#include "app/autoplay/AutoplayShopper.h"

namespace hb {

std::optional<AutoplayShopper::Tap> AutoplayShopper::Next(const SeenShop& shop, int cash) const {
  // The panel grows in: its buttons are tapped once they stand where drawn.
  if (!shop.settled) return std::nullopt;
  for (int slot = 0; slot < static_cast<int>(shop.goods.size()); ++slot) {
    const SeenGood& good = shop.goods[slot];
    if (good.taken || tapped_[slot] || closed_) continue;
    // At 299 cash this is passed over for the slot's video button, if one shows.
    if (good.buyButton && cash >= kWeaponPrice) return Tap{slot, *good.buyButton};
    if (good.videoButton) return Tap{slot, *good.videoButton};
  }
  if (shop.closeButton) return Tap{Tap::kClose, *shop.closeButton};
  return std::nullopt;
}

void AutoplayShopper::Tapped(const Tap& tap) {
  if (tap.slot == Tap::kClose)
    closed_ = true;
  else
    tapped_[tap.slot] = true;
}

void AutoplayShopper::Observe(const SeenShop& shop) {
  for (size_t slot = 0; slot < shop.goods.size(); ++slot) {
    const SeenGood& good = shop.goods[slot];
    // A good stays taken from frame to frame; noted_ keeps its name from being added again.
    if (!good.taken || noted_[slot]) continue;
    noted_[slot] = true;
    if (good.weapon)
      weapon_ = good.name;
    else
      skills_.push_back(good.name);
  }
}

}  // namespace hb
