/*
 * Scans the process status text line by line for one field and turns its kB figure into bytes; a
 * missing file or another unit gives nullopt.
 */
#include "engine/platform/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace hb {

std::optional<int64_t> PeakMemoryBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    int64_t kibibytes = 0;
    std::string unit;
    if (fields >> kibibytes >> unit && unit == "kB") return kibibytes * 1024;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace hb
