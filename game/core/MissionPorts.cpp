#include "game/core/MissionPorts.h"

#include "engine/core/Log.h"

namespace hb {
namespace {

// Where no mission runs (a showcase scene, a test of one part): the hero
// never moves and nothing is asked of a level.
class NoMission final : public MissionPhase, public LevelSections, public StageAlarm {
 public:
  MovementProtocol GetMovementProtocol() const override {
    if (!warned_) {
      warned_ = true;
      Log::Warning("No mission flow in the loaded scenes: the hero stands still");
    }
    return MovementProtocol::InStasis;
  }
  int Section() const override { return 0; }
  bool IsInLevelDesignMode() const override { return false; }
  bool IsInRecordingMode() const override { return false; }
  bool PermanentChasing() const override { return false; }
  const std::vector<SectionData>& Sections() const override { return none_; }
  float BridgeLength() const override { return 0; }
  int StageSetupCount() const override { return 0; }
  int OfferedSkin() const override { return 0; }
  Entity* StageEnvironmentTransf() const override { return nullptr; }
  bool IsInAlertState() const override { return false; }
  bool IsPlayerInSight() const override { return false; }

 private:
  // Sections() returns a reference, so the empty list must be a member.
  std::vector<SectionData> none_;
  mutable bool warned_ = false;
};

// One instance serves all three interfaces and lives until the program exits, so its warning is
// not repeated after a scene reload.
NoMission& Unwired() {
  static NoMission none;
  return none;
}

template <typename Port>
const Port& AnswererOr(const Port& standIn) {
  const Port* port = FindPort<Port>();
  return port != nullptr ? *port : standIn;
}

}  // namespace

const MissionPhase& MissionPhase::Get() { return AnswererOr<MissionPhase>(Unwired()); }
const LevelSections& LevelSections::Get() { return AnswererOr<LevelSections>(Unwired()); }
const StageAlarm& StageAlarm::Get() { return AnswererOr<StageAlarm>(Unwired()); }

}  // namespace hb
