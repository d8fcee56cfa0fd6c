/*
 * Passes static ad requests on to the AdMediationHelper instance, when there is one. Init needs
 * only the helper, while the other calls look for an AdManager first and answer or return at once
 * without it.
 */
#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "game/services/AdMediationHelper.h"

namespace hb {

void AdManager::Init() {
  if (AdMediationHelper* helper = AdMediationHelper::Instance()) helper->Init();
}

bool AdManager::IsRewardedVideoAvailable() {
  if (Instance() == nullptr) return true;
  AdMediationHelper* helper = AdMediationHelper::Instance();
  // With a manager but no helper the answer is false, unlike the true given without a manager.
  return helper != nullptr && helper->IsRewardedVideoAvailable();
}

void AdManager::ShowRewardedVideo(AdAction successAction, AdAction failureAction) {
  AdManager* manager = Instance();
  if (manager == nullptr) return;
  manager->adSuccessAction = std::move(successAction);
  manager->adFailureAction = std::move(failureAction);
  // The helper gets copies of the callbacks; the manager keeps its own.
  if (AdMediationHelper* helper = AdMediationHelper::Instance())
    helper->CheckRewarded(manager->adSuccessAction, manager->adFailureAction);
}

bool AdManager::IsInterstitialReady() {
  if (Instance() == nullptr) return true;
  AdMediationHelper* helper = AdMediationHelper::Instance();
  return helper != nullptr && helper->IsInterstitialReady();
}

void AdManager::ShowInterstitial() {
  if (Instance() == nullptr) {
    Log::Info("ad manager null instance");
    return;
  }
  // No completion callback is passed; the helper tests for an empty one before calling it.
  if (AdMediationHelper* helper = AdMediationHelper::Instance()) helper->ShowInterstitial(nullptr);
}

}  // namespace hb
