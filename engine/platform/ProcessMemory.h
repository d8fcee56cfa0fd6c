#pragma once

#include <cstdint>
#include <optional>

namespace hb {

// The most memory this process has held in physical memory so far (VmHWM in
// /proc/self/status), in bytes; nullopt where the system does not report it.
std::optional<int64_t> PeakMemoryBytes();

}  // namespace hb
