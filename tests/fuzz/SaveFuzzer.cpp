// Feeds arbitrary bytes to the save file reader. Anything but a clean
// SaveFormatError (a crash, a sanitizer report, another exception) is a fault;
// a record that decodes must also survive being written and read again.
#include "game/core/SaveSystem.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hb::PlayerData record;
  try {
    record = hb::SaveSystem::DecodePlayer(std::span<const uint8_t>(data, size));
  } catch (const hb::SaveFormatError&) {
    return 0;
  }
  if (hb::SaveSystem::DecodePlayer(hb::SaveSystem::EncodePlayer(record)) != record) std::abort();
  return 0;
}
