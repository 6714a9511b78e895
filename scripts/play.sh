#!/bin/sh
# Builds the game and starts it in a window.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/apps/cafe/cafe "$@"
