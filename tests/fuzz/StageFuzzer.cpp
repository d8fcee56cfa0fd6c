// Feeds arbitrary bytes to the stage template reader, as the game and
// hushblade-stagegen read assets/stages/*.json. Anything but a clean JsonError
// (a crash, a sanitizer report, another exception, a hang) is a fault. A
// template that reads is regenerated and validated, as `regen` and `validate`
// would, so its values reach the tree generator and the validator's geometry;
// the text regen would write for it must read again.
#include "fuzz/FuzzInput.h"
#include "game/level/StageFile.h"
#include "game/level/StageGeneration.h"
#include "game/level/StageValidator.h"

#include <cstdio>

namespace {

void ReadsAgain(const std::string& written) {
  try {
    const nlohmann::json document = hb::JsonReader::ParseText(written, "regenerated.json");
    const hb::JsonReader root(document, "regenerated.json");
    if (hb::ReadTemplateKind(root) == hb::TemplateKind::Bridge)
      hb::ReadBridgeTemplate(root);
    else
      hb::ReadStageTemplate(root);
  } catch (const hb::JsonError& error) {
    std::fprintf(stderr, "regen wrote a template it cannot read: %s\n", error.what());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = hb::fuzz::Text(data, size);
  std::string written;
  try {
    const nlohmann::json document = hb::JsonReader::ParseText(text, "stage.json");
    const hb::JsonReader root(document, "stage.json");
    std::vector<hb::ValidationIssue> issues;
    if (hb::ReadTemplateKind(root) == hb::TemplateKind::Bridge) {
      hb::BridgeTemplate bridge = hb::ReadBridgeTemplate(root);
      hb::RegenerateBridge(bridge);
      hb::ValidateBridge(bridge, "stage.json", issues);
      written = hb::BridgeTemplateText(bridge);
    } else {
      hb::StageTemplate stage = hb::ReadStageTemplate(root);
      hb::RegenerateStage(stage);
      hb::ValidateStage(stage, "stage.json", issues);
      written = hb::StageTemplateText(stage);
    }
  } catch (const hb::JsonError&) {
    return 0;
  }
  ReadsAgain(written);
  return 0;
}
