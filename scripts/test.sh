#!/bin/sh
# Builds and runs every test. With --sanitize, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (in build-asan/).
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh "$@"
DIR=build
if [ "${1:-}" = "--sanitize" ]; then
    DIR=build-asan
    export ASAN_OPTIONS="abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
JOBS=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$DIR" --output-on-failure -j "$JOBS"
