#!/bin/sh
# A throwaway PostgreSQL server for the tests: `pg_throwaway.sh start DIR` makes a new
# cluster in DIR and starts it; `pg_throwaway.sh stop DIR` stops it and removes DIR.
#
# It listens on a Unix socket in DIR only (port 5432 there names the socket file; with no TCP
# socket there is no port for parallel runs to fight over), trusts whoever reaches that socket
# (DIR is its owner's alone), and keeps fsync on, so the tests see a server as durable as a
# real one. PostgreSQL refuses to run as root: run as root, it runs as the postgres user.
set -eu
ACTION=${1:?usage: pg_throwaway.sh start|stop DIR}
DIR=${2:?usage: pg_throwaway.sh start|stop DIR}
BIN=${CAFE_PG_BIN:-/usr/lib/postgresql/15/bin}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop() {
    if [ -f "$DIR/data/postmaster.pid" ]; then
        as_owner "$BIN/pg_ctl" -D "$DIR/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
            as_owner "$BIN/pg_ctl" -D "$DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$DIR"
}

case "$ACTION" in
start)
    if [ ! -x "$BIN/initdb" ] || [ ! -x "$BIN/pg_ctl" ]; then
        echo "pg_throwaway: PostgreSQL 15 is not installed ($BIN/initdb is missing);" \
            "scripts/setup.sh installs it" >&2
        exit 1
    fi
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
        echo "pg_throwaway: run as root, but there is no postgres user to run the server as" >&2
        exit 1
    fi
    # What an interrupted run left behind goes first.
    stop
    mkdir -p "$DIR"
    chmod 700 "$DIR"
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$DIR"; fi
    if ! as_owner "$BIN/initdb" -D "$DIR/data" -U cafe_test --auth=trust -E UTF8 --locale=C \
        >"$DIR/initdb.log" 2>&1; then
        cat "$DIR/initdb.log" >&2
        exit 1
    fi
    # Each store test holds a pool of connections; several run at once.
    if ! as_owner "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
        -o "-c listen_addresses='' -k $DIR -p 5432 -c fsync=on -c max_connections=400" \
        start >/dev/null; then
        cat "$DIR/server.log" >&2
        exit 1
    fi
    as_owner "$BIN/createdb" -h "$DIR" -p 5432 -U cafe_test cafe_test
    echo "pg_throwaway: serving postgresql://cafe_test@/cafe_test?host=$DIR&port=5432"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: pg_throwaway.sh start|stop DIR" >&2
    exit 2
    ;;
esac
