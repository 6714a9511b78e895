#!/bin/sh
# Builds and runs every test. With --sanitize, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-asan/).
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh "$@"
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "${1:-}" != "--sanitize" ]; then
    ctest --test-dir build --output-on-failure -j "$JOBS"
    exit 0
fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="abort_on_error=1"
# Packaging is checked once, in the normal build: it strips what it packs. Long runs
# (label "slow") are left to the normal build too.
ctest --test-dir build-asan --output-on-failure -j "$JOBS" -LE "window|package|slow"
# The system's GL and audio drivers keep some allocations until the process ends; the window
# tests check memory errors but not leaks.
ASAN_OPTIONS="abort_on_error=1:detect_leaks=0" \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS" -L window -LE slow
