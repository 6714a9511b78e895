#!/bin/sh
# The leaderboard benchmark at a million players, with its database (about 0.6 GB, plus
# its write-ahead log) in one temporary folder that goes however the run ends.
#
#   bench/backend/million_board.sh [build dir] [extra benchmark flags...]
#
# CORES (default 6-14) and CAFE_BENCH_BOARD_PLAYERS (default 1000000) are passed through.
set -eu
cd "$(dirname "$0")/../.."
BUILD=build
if [ $# -gt 0 ] && [ -d "$1" ]; then
    BUILD=$1
    shift
fi
BIN=$BUILD/bench/backend/bench_backend_load
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/cafe-board-XXXXXX")
trap 'rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM HUP
echo "cores ${CORES:-6-14}; $(uptime)"
TMPDIR=$dir CAFE_BENCH_BOARD_PLAYERS=${CAFE_BENCH_BOARD_PLAYERS:-1000000} \
    taskset -c "${CORES:-6-14}" "$BIN" --benchmark_filter=Million "$@"
