#!/usr/bin/env bash
# cmake --install into a fresh prefix, then the installed game started from
# another folder: it must find its assets under the prefix, not the source
# tree, and the tools, the desktop entry and the icon must be in place.
#   installed_game.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/hushblade bin/hushblade-save bin/hushblade-stagegen share/hushblade/assets/missions.json \
    share/applications/hushblade.desktop share/icons/hicolor/256x256/apps/hushblade.png; do
  [[ -e "$prefix/$file" ]] || { echo "FAIL: $file was not installed" >&2; exit 1; }
done
cd /
log="$("$prefix/bin/hushblade" --headless --frames 30 --data-dir "$prefix/data" 2>&1)" || {
  echo "$log" | tail -20
  echo "FAIL: the installed game did not run" >&2
  exit 1
}
grep -q "Assets from $prefix/share/hushblade/assets" <<< "$log" || {
  echo "$log" | grep "Assets from" >&2 || true
  echo "FAIL: the installed game did not take its installed assets" >&2
  exit 1
}
grep -q "Ran 30 frames" <<< "$log" || { echo "FAIL: the run did not reach 30 frames" >&2; exit 1; }
"$prefix/bin/hushblade-save" new "$prefix/data/check.zorb" > /dev/null
echo "installed game ran from / with its own assets"
