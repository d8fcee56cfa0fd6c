#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the game.
# With no display it runs the headless demo instead. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# A second run starts at once: each set-up step is skipped while what it
# depends on is as the last run left it.
game=build/release/app/hushblade
# The package check, while the package list and the package database are unchanged.
deps_stamp=build/release/.deps-checked
deps_key() { echo "$(sha1sum < scripts/packages.txt) $(stat -c %Y /var/lib/dpkg/status 2>/dev/null)"; }
deps_changed=0
if [[ ! -f "$deps_stamp" || "$(cat "$deps_stamp")" != "$(deps_key)" ]]; then
  ./scripts/install-deps.sh
  deps_changed=1
fi
# Configuring, while the build folder is a Release one without tests (cmake
# --build configures again by itself when a CMakeLists.txt changed).
cache=build/release/CMakeCache.txt
if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" 2>/dev/null ||
  ! grep -qx 'HUSHBLADE_TESTS:BOOL=OFF' "$cache" 2>/dev/null; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DHUSHBLADE_TESTS=OFF > /dev/null
fi
# Building the game and the tools the README names (hushblade-save,
# hushblade-stagegen), while no source, CMake file or setting is newer than the game.
if [[ $deps_changed -eq 1 || ! -x "$game" ||
  -n "$(find engine game app tools cmake CMakeLists.txt "$cache" -newer "$game" -print -quit)" ]]; then
  cmake --build build/release -j"$(nproc)" --target hushblade hushblade-save hushblade-stagegen
fi
[[ $deps_changed -eq 0 ]] || deps_key > "$deps_stamp"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && $# -eq 0 ]]; then
  echo "run: no display found, the bot plays three missions headless"
  # A data folder of its own, so the demo starts at mission 1 and leaves the player's save alone.
  demo_data="$(mktemp -d)"
  trap 'rm -rf "$demo_data"' EXIT
  # Only the bot's lines: one per stage left, one per mission won (or where it got stuck).
  "$game" --headless --autoplay --missions 3 --data-dir "$demo_data" |
    grep --line-buffered '^\(error: \)\?autoplay:'
  exit 0
fi
exec "$game" "$@"
