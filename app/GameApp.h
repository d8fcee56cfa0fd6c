#pragma once

#include "app/CommandLine.h"

namespace hb {

// Sets up the engine with the backends the options ask for, registers the
// game's scenes and runs the frame loop. Returns the process exit code.
int RunGame(const LaunchOptions& options);

}  // namespace hb
