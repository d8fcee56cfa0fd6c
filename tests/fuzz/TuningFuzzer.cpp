// Feeds arbitrary bytes to the tuning reader (assets/tuning.json). Anything
// but a clean JsonError is a fault.
#include "fuzz/FuzzInput.h"
#include "game/core/JsonReader.h"
#include "game/flow/Tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = hb::fuzz::Text(data, size);
  try {
    const nlohmann::json document = hb::JsonReader::ParseText(text, "tuning.json");
    hb::ReadTuning(hb::JsonReader(document, "tuning.json"));
  } catch (const hb::JsonError&) {
  }
  return 0;
}
