// Feeds arbitrary bytes to the mission designs reader (assets/missions.json).
// Anything but a clean JsonError is a fault. Designs that read are asked for
// the stage list and colour profile of a spread of mission numbers, as the level
// builder does.
#include "fuzz/FuzzInput.h"
#include "game/level/MissionDesigns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = hb::fuzz::Text(data, size);
  try {
    const nlohmann::json document = hb::JsonReader::ParseText(text, "missions.json");
    const hb::MissionDesigns designs = hb::ReadMissionDesigns(hb::JsonReader(document, "missions.json"));
    for (int level : {1, 2, 6, 7, 100, 1000000}) {
      hb::GetStageSetupPrefabsDec(designs.levelSetups, level);
      hb::GetLevelColorProfile(designs.levelColorProfiles, level);
    }
  } catch (const hb::JsonError&) {
  }
  return 0;
}
