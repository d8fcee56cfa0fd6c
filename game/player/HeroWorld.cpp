#include "game/player/HeroWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace hb {
namespace {

// Stands in while no scene component implements HeroWorld (a scene without
// the game flow, such as a showcase): the hero never moves and nothing is
// reported.
class UnwiredWorld final : public HeroWorld {
 public:
  MovementProtocol GetMovementProtocol() const override {
    WarnOnce();
    return MovementProtocol::InStasis;
  }
  int Section() const override { return 0; }
  bool IsInLevelDesignMode() const override { return false; }
  bool IsInRecordingMode() const override { return false; }
  void EnterSection() override { WarnOnce(); }
  void ExitSection() override { WarnOnce(); }
  void SendLevelEndEvent(bool) override { WarnOnce(); }
  void SetIsReviveUsed(bool) override {}
  void EndStage(bool) override { WarnOnce(); }
  // The list is empty, so even index 0, which Section() reports, is out of range; test for empty
  // before indexing.
  const std::vector<SectionData>& SectionDatas() const override { return none_; }
  float BridgeLength() const override { return 0; }
  int StageSetupCount() const override { return 0; }
  int LevelSkinIndex() const override { return 0; }
  Entity* StageEnvironmentTransf() const override { return nullptr; }
  bool IsInAlertState() const override { return false; }
  void SpawnPlayerHitReg(const Vector3&) override {}
  void OnPlayerDead() override { WarnOnce(); }
  void OpenLossPopup(float) override { WarnOnce(); }
  void OpenMerchantPopup() override { WarnOnce(); }
  void RemoveSkill(Skill) override {}
  void IncreaseCashUI(int, bool) override {}
  void ShowInterstitial(const std::string&) override { WarnOnce(); }

 private:
  void WarnOnce() const {
    if (warned_) return;
    warned_ = true;
    Log::Warning("No HeroWorld in the loaded scenes: the hero stands still and reports nothing");
  }

  std::vector<SectionData> none_;
  mutable bool warned_ = false;
};

}  // namespace

HeroWorld& HeroWorld::Get() {
  static Ref<Component> owner;
  static HeroWorld* world = nullptr;
  // HeroWorld is not a Component, so the raw pointer cannot show whether its object still exists.
  // The Ref tracks that, and world is used only while owner is set.
  if (!owner) {
    world = Engine::Current().Scenes().FindFirst<HeroWorld>();
    owner.Reset(dynamic_cast<Component*>(world));
  }
  if (owner) return *world;
  static UnwiredWorld unwired;
  return unwired;
}

}  // namespace hb
