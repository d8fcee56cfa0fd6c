#!/bin/sh
# Plays each of missions FIRST..LAST once, headless, with the autoplay bot in
# a fresh data folder each (in parallel), and prints a table of the outcome:
# the tally, what the bot bought from the merchant and what it used.
#   scripts/autoplay-table.sh [BINARY] [FIRST] [LAST] [extra hushblade options...]
# for example: scripts/autoplay-table.sh build/release/app/hushblade 1 8 --ads never
set -eu
binary=${1:-build/release/app/hushblade}
first=${2:-1}
last=${3:-8}
[ $# -ge 3 ] && shift 3 || shift $#
if [ ! -x "$binary" ]; then
  echo "autoplay-table: no program at '$binary' (build it first, or name it as the first argument)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mission=$first
while [ "$mission" -le "$last" ]; do
  mkdir -p "$work/$mission"
  "$binary" --headless --autoplay --level "$mission" --missions 1 --data-dir "$work/$mission" "$@" \
    >"$work/$mission/log" 2>&1 &
  mission=$((mission + 1))
done
wait
echo "| mission | won | deaths | kills | detections | bought | used |"
echo "|---|---|---|---|---|---|---|"
mission=$first
while [ "$mission" -le "$last" ]; do
  line=$(grep -E "autoplay: mission $mission (won in|not won)" "$work/$mission/log" | tail -n 1 || true)
  won=no
  case "$line" in *" won in "*) won=yes ;; esac
  tally=$(echo "$line" | sed -n 's/.*deaths \([0-9]*\), kills \([0-9]*\), detections \([0-9]*\).*/\1 | \2 | \3/p')
  [ -n "$tally" ] || tally="? | ? | ?"
  purchases=$(echo "$line" | sed -n 's/.*; bought: \(.*\); used: \(.*\)$/\1 | \2/p')
  [ -n "$purchases" ] || purchases="? | ?"
  echo "| $mission | $won | $tally | $purchases |"
  mission=$((mission + 1))
done
