#!/bin/sh
# Runs one of the back-end's benchmark programs with every file it makes in one temporary
# folder, removed however the run ends, and every process it started (databases, servers,
# HAProxy) ended even if the program dies itself.
#
#   bench/backend/run.sh PROGRAM [benchmark flags...]      (PROGRAM in build/bench/backend)
#   bench/backend/run.sh bench_backend_load --benchmark_filter=Million
#   bench/backend/run.sh bench_backend_cluster
#
# BUILD picks another build folder; CORES (default 6-14) the cores of a program that does
# not place its parts itself (the cluster benchmark does: see its CAFE_BENCH_CORES_*).
set -eu
cd "$(dirname "$0")/../.."
BIN=${BUILD:-build}/bench/backend/${1:?usage: run.sh PROGRAM [benchmark flags...]}
shift
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/cafe-bench-XXXXXX")
cleanup() {
    if [ -f "$dir/pids" ]; then
        # Only a process that still carries this run's marker: a number reused since is not ours.
        while read -r pid; do
            if [ -r "/proc/$pid/environ" ] &&
                tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "CAFE_BENCH_PID_FILE=$dir/pids"; then
                kill -9 "$pid" 2>/dev/null || true
            fi
        done <"$dir/pids"
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
# A database run as its own user must reach its folder inside this one.
chmod 711 "$dir"
echo "cores ${CORES:-6-14}; $(uptime)"
TMPDIR=$dir CAFE_BENCH_PID_FILE=$dir/pids taskset -c "${CORES:-6-14}" "$BIN" "$@"
