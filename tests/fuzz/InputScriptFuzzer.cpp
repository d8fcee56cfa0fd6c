// Feeds arbitrary bytes to the input script reader (--script FILE). A bad
// script is refused with an error text, so any exception, crash or sanitizer
// report is a fault, and so is a refusal without a reason.
#include "engine/platform/InputScript.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(hb::fuzz::Text(data, size));
  std::string error;
  if (!hb::InputScript::Parse(text, "script.json", error) && error.empty()) std::abort();
  return 0;
}
