/*
 * Passes the arguments and standard streams to RunSaveTool, returning its exit code.
 */
#include "tools/save/SaveTool.h"

#include <iostream>

int main(int argc, char** argv) {
  return hb::tools::RunSaveTool(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
