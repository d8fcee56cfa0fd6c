#!/usr/bin/env bash
# Builds one libFuzzer target of tests/fuzz (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/fuzz) and runs it for MINUTES (a
# fraction such as 0.05 is fine), starting from its seed corpus
# tests/fuzz/corpus/TARGET. The inputs it finds go to build/fuzz/corpus/TARGET
# (the committed seeds stay as they are); a crashing input is written to
# build/fuzz/findings/ and the script fails. The last lines give the number of
# executions.
#   scripts/fuzz.sh stage 5
#   scripts/fuzz.sh --build-all      # only builds every target, at once
# FUZZ_BUILD (default build/fuzz) and FUZZ_FLAGS (default "-O1 -g1") choose
# the build folder and its optimisation: test.sh's short runs use an
# unoptimised build of their own, which compiles in about half the time.
# Targets: save stage missions tuning services_settings remote_config input_script navmesh wav ogg font
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${FUZZ_BUILD:-build/fuzz}"
flags="${FUZZ_FLAGS:--O1 -g1}"

configure() {
  local launcher=()
  if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S . -B "$build" -DHUSHBLADE_FUZZ=ON -DHUSHBLADE_TESTS=OFF -DHUSHBLADE_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$flags" "${launcher[@]}" > /dev/null
}

if [[ "${1:-}" == --build-all ]]; then
  configure
  targets=()
  for corpus in tests/fuzz/corpus/*/; do targets+=("$(basename "$corpus")_fuzzer"); done
  cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" > /dev/null
  exit 0
fi
if [[ $# -ne 2 ]]; then
  echo "usage: scripts/fuzz.sh TARGET MINUTES" >&2
  exit 2
fi
target="$1"
minutes="$2"
if [[ ! -d "tests/fuzz/corpus/$target" ]]; then
  echo "scripts/fuzz.sh: unknown target '$target' (expected one of: $(ls tests/fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi
if ! [[ "$minutes" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "scripts/fuzz.sh: MINUTES: expected a number of minutes such as 5 or 0.1, got '$minutes'" >&2
  exit 2
fi
seconds="$(awk -v m="$minutes" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')"

configure
cmake --build "$build" -j"$(nproc)" --target "${target}_fuzzer" > /dev/null

work="$build/corpus/$target"
findings="$build/findings"
mkdir -p "$work" "$findings"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
  -artifact_prefix="$findings/$target-")
# The JSON readers share a dictionary of the game's keys; the binary readers have none.
case "$target" in
  save | wav | ogg | font) ;;
  *) options+=(-dict=tests/fuzz/json.dict) ;;
esac
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
log="$build/$target.log"
status=0
"$build/tests/fuzz/${target}_fuzzer" "${options[@]}" "$work" "tests/fuzz/corpus/$target" > "$log" 2>&1 || status=$?
# Progress lines and the recommended dictionary are left in the log only.
grep -Ev '^#[0-9]+[[:space:]]|^"|ecommended dictionary|NEW_FUNC|^INFO: Loaded' "$log" || true
if [[ $status -ne 0 ]]; then
  echo "scripts/fuzz.sh: $target failed (exit $status); the whole output is in $log" >&2
fi
exit "$status"
