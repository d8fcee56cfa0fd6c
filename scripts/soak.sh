#!/usr/bin/env bash
# Plays N autoplay missions headless under AddressSanitizer and
# UndefinedBehaviorSanitizer (the build test.sh makes) and fails on any
# sanitizer report, a lost mission, or memory that keeps growing: the
# resident size once the first missions are behind it is the baseline, and
# the peak after it may not exceed it by more than SOAK_GROWTH_PERCENT
# (default 15).
#   scripts/soak.sh 100            # 100 missions
#   SOAK_GROWTH_PERCENT=10 scripts/soak.sh 250
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
missions="${1:?usage: scripts/soak.sh MISSIONS}"
[[ "$missions" =~ ^[1-9][0-9]*$ ]] || { echo "soak: MISSIONS must be a whole number from 1, got '$missions'" >&2; exit 2; }
growth="${SOAK_GROWTH_PERCENT:-15}"
warmup=$(( missions < 10 ? 1 : 5 ))

./scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DHUSHBLADE_SANITIZE=ON -DHUSHBLADE_BENCH=OFF > /dev/null
cmake --build build/test -j"$(nproc)" --target hushblade

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
log="$work/soak.log"
# A small quarantine, so freed memory held back for use-after-free checks
# does not read as growth.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=16"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
build/test/app/hushblade --headless --autoplay --missions "$missions" --stall-seconds 600 \
  --data-dir "$work/data" > "$log" 2>&1 &
pid=$!

baseline=0 peak=0
while kill -0 "$pid" 2> /dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2> /dev/null || echo 0)
  won=$(grep -c ' won in ' "$log" || true)
  if (( won >= warmup )); then
    (( baseline == 0 )) && baseline=$rss
    (( rss > peak )) && peak=$rss
  fi
  sleep 0.5
done
status=0
wait "$pid" || status=$?

won=$(grep -c ' won in ' "$log" || true)
echo "soak: $won of $missions missions won; resident memory after mission $warmup: $((baseline / 1024)) MiB, peak after: $((peak / 1024)) MiB"
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  grep -E -A20 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log" | head -60
  echo "soak: FAIL: a sanitizer report" >&2
  exit 1
fi
if (( status != 0 || won < missions )); then
  tail -20 "$log"
  echo "soak: FAIL: the run ended with status $status after $won missions" >&2
  exit 1
fi
if (( baseline > 0 && peak * 100 > baseline * (100 + growth) )); then
  echo "soak: FAIL: memory grew by more than $growth % after the first missions" >&2
  exit 1
fi
echo "soak: passed"
