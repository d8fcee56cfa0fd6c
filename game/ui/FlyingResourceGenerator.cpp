/*
 * Launches pooled icons, singly or as a timed run of coins. IPlayCashAnim paces the run and calls
 * Generate for each coin, which takes an icon from the pool and gives it its flight.
 */
#include "game/ui/FlyingResourceGenerator.h"

#include "game/ui/FlyingResource.h"

namespace hb {

namespace {
constexpr double kLaunchInterval = 0.1;  // seconds between two coins
}  // namespace

hb::Pool& FlyingResourceGenerator::Pool() {
  if (pool == nullptr) pool = std::make_unique<hb::Pool>();
  return *pool;
}

void FlyingResourceGenerator::Awake() { transf = &GetTransform(); }

Routine FlyingResourceGenerator::IPlayCashAnim(int count, Ref<RectTransform> rect0, Ref<RectTransform> rect1,
                                               float delay0, float delay1, Action onArrival, Action callBack) {
  co_await Seconds(delay0);
  for (int i = 0; i < count; ++i) {
    // A rectangle gone with its scene launches nothing more.
    if (rect0 && rect1) Generate(cash.get(), *rect0, *rect1, onArrival);
    // The last coin is followed by this wait too: 5 coins with delays of 0 and 1 s reach callBack
    // after about 1.5 s, whether or not they have landed.
    co_await Seconds(kLaunchInterval);
  }
  co_await Seconds(delay1);
  if (callBack) callBack();
}

void FlyingResourceGenerator::Generate(const Prefab* prefab, const RectTransform& rect0, const RectTransform& rect1,
                                       Action onArrival) {
  // Without an item nothing flies and onArrival is never called for it.
  if (FlyingResource* item = Pool().GetObj<FlyingResource>(prefab, transf))
    item->SetupPosition(rect0, rect1, std::move(onArrival));
}

}  // namespace hb
