/*
 * Runs the game with the parsed options, or exits with the parser's code if there are none.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
  hb::ParseResult parsed = hb::ParseCommandLine(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  return hb::RunGame(*parsed.options);
}
