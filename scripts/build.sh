#!/bin/sh
# Configures and builds into build/ (or build-asan/ with --sanitize).
set -eu
cd "$(dirname "$0")/.."
DIR=build
FLAGS=""
if [ "${1:-}" = "--sanitize" ]; then
    DIR=build-asan
    FLAGS="-DCAFE_SANITIZE=ON -DCAFE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"
fi
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# shellcheck disable=SC2086
cmake -S . -B "$DIR" -G Ninja $FLAGS >/dev/null
cmake --build "$DIR" -j "$JOBS"
