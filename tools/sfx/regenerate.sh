#!/bin/sh
# Rewrites assets/sounds from the synthesis program:
#   tools/sfx/regenerate.sh BUILD_DIR
# BUILD_DIR holds a built hushblade-sfx (cmake --build BUILD_DIR --target hushblade-sfx).
# The music loops (music_*) are stored as OGG Vorbis to keep the repository
# small; that needs oggenc (Debian package vorbis-tools) here, never in the build.
# Everything else is committed as the WAV the program writes.
set -eu
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
sfx="$1/tools/sfx/hushblade-sfx"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/assets/sounds"
[ -x "$sfx" ] || { echo "$0: no hushblade-sfx in $1/tools/sfx (build it first)" >&2; exit 1; }
command -v oggenc >/dev/null || { echo "$0: oggenc not found (apt-get install vorbis-tools)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$sfx" "$work"
mkdir -p "$out"
rm -f "$out"/*.wav "$out"/*.ogg
for clip in "$work"/*.wav; do
  name="$(basename "$clip" .wav)"
  case "$name" in
    music_*) oggenc --quiet --quality 4 --serial 1 --output "$out/$name.ogg" "$clip" ;;
    *) cp "$clip" "$out/$name.wav" ;;
  esac
done
