// Feeds arbitrary bytes to the services settings reader (services.json in the
// data folder). It never throws: a bad file or field is logged and its
// defaults kept, so any exception, crash or sanitizer report is a fault.
#include "engine/services/ServiceSettings.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = hb::fuzz::AsFile(hb::fuzz::Text(data, size), "services.json");
  hb::LoadServiceSettings(file);
  return 0;
}
