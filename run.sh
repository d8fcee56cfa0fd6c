#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the game.
# With no display it runs the headless demo instead. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHUSHBLADE_TESTS=OFF > /dev/null
cmake --build build/release -j"$(nproc)" --target hushblade
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && $# -eq 0 ]]; then
  echo "run: no display found, running the headless demo"
  exec build/release/app/hushblade --headless --seconds 30
fi
exec build/release/app/hushblade "$@"
