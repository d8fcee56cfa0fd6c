#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the game.
# With no display it runs the headless demo instead. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHUSHBLADE_TESTS=OFF > /dev/null
# The game and the tools the README names (hushblade-save, hushblade-stagegen).
cmake --build build/release -j"$(nproc)" --target hushblade hushblade-save hushblade-stagegen
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && $# -eq 0 ]]; then
  echo "run: no display found, the bot plays three missions headless"
  # A data folder of its own, so the demo starts at mission 1 and leaves the player's save alone.
  demo_data="$(mktemp -d)"
  trap 'rm -rf "$demo_data"' EXIT
  # Only the bot's lines: one per stage left, one per mission won (or where it got stuck).
  build/release/app/hushblade --headless --autoplay --missions 3 --data-dir "$demo_data" |
    grep --line-buffered '^\(error: \)\?autoplay:'
  exit 0
fi
exec build/release/app/hushblade "$@"
