#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hb::tools {

// hushblade-save with `args` (args[0] is the program name): the JSON goes to
// `out`, errors to `err`. Returns the exit code; a failed command leaves the
// file as it was.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hb::tools
