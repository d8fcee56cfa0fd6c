#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs the whole suite through CTest, then
# runs each fuzz target for a few seconds (with clang), and builds the threaded
# remote-configuration test with ThreadSanitizer and runs it.
# Unoptimised with light debug info: the suite is quick, so compile time is what counts.
# Extra arguments go to the first ctest run (e.g. -R Save).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh
jobs="$(nproc)"

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DHUSHBLADE_SANITIZE=ON -DHUSHBLADE_BENCH=OFF > /dev/null
cmake --build build/test -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
ctest --test-dir build/test --output-on-failure -j"$jobs" "$@"

# Each libFuzzer target of tests/fuzz for three seconds from its seed corpus,
# where clang is installed (scripts/fuzz.sh TARGET MINUTES runs one longer).
# Unoptimised, in a build of their own, and all built at once: they only have
# to show that every reader stands its seeds and a few seconds of mutations.
# HUSHBLADE_FUZZ_SMOKE=off leaves them out: their build is a fifth of the
# whole run on two cores, and the CI run keeps within its time with it off.
if command -v clang++ > /dev/null && [[ "${HUSHBLADE_FUZZ_SMOKE:-on}" != off ]]; then
  export FUZZ_BUILD=build/fuzz-smoke FUZZ_FLAGS="-O0 -g0"
  scripts/fuzz.sh --build-all
  for corpus in tests/fuzz/corpus/*/; do
    scripts/fuzz.sh "$(basename "$corpus")" 0.05
  done
fi

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DHUSHBLADE_TSAN=ON -DHUSHBLADE_BENCH=OFF > /dev/null
cmake --build build/tsan -j"$jobs" --target services_tsan_tests
ctest --test-dir build/tsan -R RemoteConfigThread --output-on-failure
