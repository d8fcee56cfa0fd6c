#!/usr/bin/env bash
# The window opens as the last run left it: a run with --window 600x800 keeps
# that size in settings.json, and the next run without --window opens at it;
# a size the settings file cannot mean (99 points) is named and not used.
#   window_memory.sh HUSHBLADE
set -euo pipefail
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$game" --window 600x800 --frames 5 --mute --data-dir "$data" > /dev/null 2>&1
grep -q '"window.width": *600' "$data/settings.json" && grep -q '"window.height": *800' "$data/settings.json" || {
  cat "$data/settings.json" >&2 || true
  echo "FAIL: the window's size was not kept" >&2
  exit 1
}
log="$("$game" --frames 5 --mute --data-dir "$data" 2>&1)"
grep -q "Window 600 x 800 points" <<< "$log" || {
  grep "Window" <<< "$log" >&2 || true
  echo "FAIL: the next run did not open at the kept size" >&2
  exit 1
}
sed -i 's/"window.width": *600/"window.width": 99/' "$data/settings.json"
log="$("$game" --frames 5 --mute --data-dir "$data" 2>&1)"
grep -q '"window.width" should be a whole number from 100 to 16384' <<< "$log" &&
  grep -q "Window 540 x 960 points" <<< "$log" || {
  grep "Window\|window" <<< "$log" >&2 || true
  echo "FAIL: a kept size out of range was used" >&2
  exit 1
}
echo "the window's size is kept between runs"
