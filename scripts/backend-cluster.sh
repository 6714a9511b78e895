#!/bin/bash
# The back-end as a small cluster on this machine: a PostgreSQL, several cafe-backend
# instances sharing it and one token key file, and HAProxy in front of them.
#
#   backend-cluster.sh start          starts what is not running; prints the URL to give the
#                                     game as --backend URL
#   backend-cluster.sh status         that URL again and each instance's state
#   backend-cluster.sh stop [--purge] stops everything; --purge also removes the data
#
# Settings, from the environment:
#   CAFE_CLUSTER_DIR        state folder (default /tmp/cafe-cluster-$USER)
#   CAFE_CLUSTER_INSTANCES  how many instances (default 3)
#   CAFE_CLUSTER_PORT       the load balancer's port (default: the last one, or a free one)
#   CAFE_CLUSTER_PG_PORT    PostgreSQL's port (default: the last one, or a free one)
#   CAFE_CLUSTER_BACKEND_PORTS  the instances' ports, "P1,P2,..." (default: free ones)
#   CAFE_CLUSTER_BACKEND_ARGS   more options for every instance (e.g. "--quiet --threads 16")
#   CAFE_CLUSTER_TITLE      the game title served (default: the game's own)
#   CAFE_BACKEND            the cafe-backend program (default: build/ here, then PATH)
#
# Secrets stay in files only their owner reads: the database password in a libpq password
# file (PGPASSFILE), never on a command line, and the instances' token keys.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
me=$(id -un)
DIR=${CAFE_CLUSTER_DIR:-/tmp/cafe-cluster-$me}
INSTANCES=${CAFE_CLUSTER_INSTANCES:-3}
PGBIN=${CAFE_CLUSTER_PGBIN:-/usr/lib/postgresql/15/bin}
DB_NAME=cafe
DB_ROLE=cafe

SECRETS=$DIR/secrets
PGPASS=$SECRETS/pgpass
KEYS=$SECRETS/token-keys
PGHOME=$DIR/postgres # owned by the database's own user
PGDATA=$PGHOME/data
PGRUN=$PGHOME/run
HACFG=$DIR/haproxy.cfg
HATEMPLATE=$here/scripts/haproxy.cfg.in
HAPID=$DIR/haproxy.pid
HASOCK=$DIR/haproxy.sock

say() { echo "backend-cluster: $*"; }
fail() {
    echo "backend-cluster: $*" >&2
    exit 1
}

# PostgreSQL refuses to run as root: then it runs as the system's postgres user.
if [ "$(id -u)" -eq 0 ]; then
    PGOS=postgres
    getent passwd "$PGOS" >/dev/null || fail "running as root needs a 'postgres' user for the database"
    as_pg() { runuser -u "$PGOS" -- "$@"; }
else
    PGOS=$me
    as_pg() { "$@"; }
fi

# ---- small helpers --------------------------------------------------------------------------

setting() { if [ -f "$DIR/$1" ]; then cat "$DIR/$1"; fi; }
remember() { echo "$2" >"$DIR/$1"; }

# Ports someone listens on now (IPv4 and IPv6).
listening() {
    local _ local_ rest state
    for f in /proc/net/tcp /proc/net/tcp6; do
        [ -r "$f" ] || continue
        while read -r _ local_ _ state rest; do
            [ "$state" = "0A" ] && printf '%d\n' "0x${local_##*:}"
        done < <(tail -n +2 "$f")
    done
}

port_free() { ! listening | grep -qx "$1"; }

# A port nobody listens on: `wanted` when it is free, otherwise a random one.
free_port() {
    local wanted=${1:-} p
    if [ -n "$wanted" ] && port_free "$wanted"; then
        echo "$wanted"
        return
    fi
    for _ in $(seq 200); do
        p=$((20000 + RANDOM % 40000))
        if port_free "$p"; then
            echo "$p"
            return
        fi
    done
    fail "found no free port"
}

# Whether the pid in `file` is alive and runs `program` (a pid can be reused by another).
alive() {
    local file=$1 program=$2 pid
    [ -f "$file" ] || return 1
    pid=$(cat "$file")
    [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "$program"
}

# Stops the process of `file` (TERM, then KILL after `wait` seconds) and forgets it.
stop_pid() {
    local file=$1 program=$2 wait=${3:-10} pid
    if alive "$file" "$program"; then
        pid=$(cat "$file")
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq $((wait * 10))); do
            alive "$file" "$program" || break
            sleep 0.1
        done
        if alive "$file" "$program"; then kill -KILL "$pid" 2>/dev/null || true; fi
    fi
    rm -f "$file"
}

find_backend() {
    if [ -n "${CAFE_BACKEND:-}" ]; then
        [ -x "$CAFE_BACKEND" ] || fail "CAFE_BACKEND=$CAFE_BACKEND is not a program"
        echo "$CAFE_BACKEND"
    elif [ -x "$here/build/apps/cafe-backend/cafe-backend" ]; then
        echo "$here/build/apps/cafe-backend/cafe-backend"
    elif command -v cafe-backend >/dev/null; then
        command -v cafe-backend
    else
        fail "no cafe-backend: build it (./scripts/build.sh) or install its package"
    fi
}

title() {
    if [ -n "${CAFE_CLUSTER_TITLE:-}" ]; then
        echo "$CAFE_CLUSTER_TITLE"
        return
    fi
    local f
    for f in "$here/assets/settings/backend.json" /usr/share/gaming-cafe/assets/settings/backend.json; do
        if [ -r "$f" ]; then
            sed -n 's/.*"titleId"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' "$f" | head -1
            return
        fi
    done
    fail "no game title: set CAFE_CLUSTER_TITLE"
}

# 32 random bytes as hex.
random_hex() { od -An -N32 -tx1 /dev/urandom | tr -d ' \n'; }

lb_url() { echo "http://127.0.0.1:$(setting lb.port)"; }

# HAProxy's view of its instances: "NAME ADDRESS STATUS" lines, from its stats socket.
haproxy_states() {
    [ -S "$HASOCK" ] || return 0
    python3 - "$HASOCK" <<'PY' || true
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(2)
s.connect(sys.argv[1])
s.sendall(b"show stat\n")
data = b""
while True:
    chunk = s.recv(65536)
    if not chunk:
        break
    data += chunk
lines = data.decode().splitlines()
names = lines[0].lstrip("# ").split(",")
for line in lines[1:]:
    row = dict(zip(names, line.split(",")))
    if row.get("pxname") == "instances" and row.get("svname") not in ("BACKEND", "FRONTEND"):
        print(row["svname"], row.get("addr", "?"), row.get("status", "?"))
PY
}

# ---- PostgreSQL -----------------------------------------------------------------------------

pg_running() { [ -f "$PGDATA/postmaster.pid" ] && as_pg "$PGBIN/pg_ctl" -D "$PGDATA" status >/dev/null 2>&1; }

start_postgres() {
    if [ ! -f "$PGDATA/PG_VERSION" ]; then
        install -d -m 0700 -o "$PGOS" "$PGHOME" "$PGRUN"
        as_pg "$PGBIN/initdb" -D "$PGDATA" -E UTF8 --locale=C.UTF-8 \
            --auth-local=peer --auth-host=scram-sha-256 >"$DIR/initdb.log" 2>&1 ||
            fail "initdb failed: see $DIR/initdb.log"
        {
            echo "listen_addresses = '127.0.0.1'"
            echo "unix_socket_directories = '$PGRUN'"
            echo "max_connections = 300"
            echo "password_encryption = 'scram-sha-256'"
        } | as_pg tee -a "$PGDATA/postgresql.conf" >/dev/null
    fi
    local port
    port=$(free_port "${CAFE_CLUSTER_PG_PORT:-$(setting pg.port)}")
    as_pg "$PGBIN/pg_ctl" -D "$PGDATA" -l "$PGHOME/postgresql.log" -w -t 60 -o "-p $port" start \
        >/dev/null || fail "PostgreSQL did not start: see $PGHOME/postgresql.log"
    remember pg.port "$port"
}

# The database and its role, with the password from the password file. The statements go
# in on standard input, so the password is on no command line.
prepare_database() {
    local port password
    port=$(setting pg.port)
    if [ ! -s "$SECRETS/db-password" ]; then
        (umask 077 && random_hex >"$SECRETS/db-password")
    fi
    password=$(cat "$SECRETS/db-password")
    (umask 077 && echo "127.0.0.1:*:$DB_NAME:$DB_ROLE:$password" >"$PGPASS")
    as_pg psql -X -q -v ON_ERROR_STOP=1 -h "$PGRUN" -p "$port" -d postgres >/dev/null <<SQL ||
SELECT 'CREATE ROLE $DB_ROLE LOGIN' WHERE NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '$DB_ROLE')\gexec
ALTER ROLE $DB_ROLE PASSWORD '$password';
SELECT 'CREATE DATABASE $DB_NAME OWNER $DB_ROLE' WHERE NOT EXISTS (SELECT FROM pg_database WHERE datname = '$DB_NAME')\gexec
SQL
        fail "could not create the database: see $PGHOME/postgresql.log"
}

database_url() { echo "postgresql://$DB_ROLE@127.0.0.1:$(setting pg.port)/$DB_NAME"; }

# ---- the instances --------------------------------------------------------------------------

token_keys() {
    [ -s "$KEYS" ] && return
    (umask 077 && echo "k1 $(random_hex) current" >"$KEYS")
}

# Starts instance `i` on its recorded port (or the one asked for, or any free one) and
# waits until it serves.
start_instance() {
    local i=$1 program=$2 port pid
    port=$(setting "backend-$i.port")
    local asked
    asked=$(echo "${CAFE_CLUSTER_BACKEND_PORTS:-}" | cut -s -d, -f"$i")
    [ -z "$asked" ] && [ "$i" -eq 1 ] && asked=${CAFE_CLUSTER_BACKEND_PORTS:-}
    # The port it had, while still free: the load balancer may know it already.
    if [ -n "$port" ] && ! port_free "$port"; then port=0; fi
    port=${asked:-${port:-0}}
    rm -f "$DIR/backend-$i.url"
    # shellcheck disable=SC2086
    PGPASSFILE=$PGPASS setsid "$program" --title "$(title)" --bind 127.0.0.1 --port "$port" \
        --database "$(database_url)" --token-keys "$KEYS" --trusted-proxy 127.0.0.1 \
        ${CAFE_CLUSTER_BACKEND_ARGS:-} \
        >"$DIR/backend-$i.url" 2>>"$DIR/backend-$i.log" </dev/null &
    pid=$!
    echo "$pid" >"$DIR/backend-$i.pid"
    # It prints its address once it serves.
    for _ in $(seq 300); do
        if [ -s "$DIR/backend-$i.url" ]; then
            port=$(sed -n 's|^http://[^:]*:\([0-9]*\).*|\1|p' "$DIR/backend-$i.url" | head -1)
            remember "backend-$i.port" "$port"
            return
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    tail -n 5 "$DIR/backend-$i.log" >&2 || true
    stop_pid "$DIR/backend-$i.pid" cafe-backend 2
    fail "instance $i did not start: see $DIR/backend-$i.log"
}

# ---- HAProxy --------------------------------------------------------------------------------

# Each connection through it costs HAProxy two descriptors: as many as this process may open.
haproxy_maxconn() {
    local limit
    limit=$(ulimit -n)
    if [ "$limit" = unlimited ] || [ "$limit" -gt 40100 ]; then limit=40100; fi
    echo $(((limit - 100) / 2))
}

# From the settings file the cluster benchmark uses too: only the ports and this
# cluster's own lines are filled in.
write_haproxy_config() {
    local port=$1 i servers="" text
    [ -r "$HATEMPLATE" ] || fail "no HAProxy settings file $HATEMPLATE"
    for i in $(seq "$INSTANCES"); do
        servers+="    server backend-$i 127.0.0.1:$(setting "backend-$i.port")"$'\n'
    done
    text=$(<"$HATEMPLATE")
    text=${text//@MAXCONN@/$(haproxy_maxconn)}
    text=${text//@GLOBAL@/    stats socket $HASOCK mode 600 level admin}
    text=${text//@PORT@/$port}
    text=${text//@BACKEND@/}
    text=${text//@SERVERS@/$servers}
    printf '# Written by backend-cluster.sh on each start, from %s.\n%s\n' "$HATEMPLATE" "$text" >"$HACFG"
}

start_haproxy() {
    local port
    port=$(free_port "${CAFE_CLUSTER_PORT:-$(setting lb.port)}")
    write_haproxy_config "$port"
    haproxy -c -q -f "$HACFG" >"$DIR/haproxy.log" 2>&1 || fail "bad HAProxy settings: see $DIR/haproxy.log"
    rm -f "$HASOCK"
    haproxy -D -f "$HACFG" -p "$HAPID" >>"$DIR/haproxy.log" 2>&1 ||
        fail "HAProxy did not start: see $DIR/haproxy.log"
    remember lb.port "$port"
}

# Until HAProxy's checks find every instance up.
wait_until_up() {
    local up
    for _ in $(seq 150); do
        up=$(haproxy_states | awk '$3 == "UP"' | wc -l)
        [ "$up" -ge "$INSTANCES" ] && return 0
        sleep 0.1
    done
    haproxy_states >&2
    fail "HAProxy did not see every instance up (see $DIR/backend-*.log)"
}

# ---- the commands ---------------------------------------------------------------------------

cmd_start() {
    command -v haproxy >/dev/null || fail "no haproxy: run ./scripts/setup.sh"
    [ -x "$PGBIN/initdb" ] || fail "no PostgreSQL 15 in $PGBIN: run ./scripts/setup.sh"
    local program
    program=$(find_backend)
    install -d -m 0711 "$DIR"
    install -d -m 0700 "$SECRETS"
    if [ "$PGOS" != "$me" ] && ! runuser -u "$PGOS" -- test -x "$DIR"; then
        fail "$DIR is not reachable by the '$PGOS' user: put CAFE_CLUSTER_DIR in a folder it can enter"
    fi
    remember instances "$INSTANCES"
    local started=0
    if ! pg_running; then
        start_postgres
        started=1
    fi
    prepare_database
    token_keys
    local moved=0 before
    for i in $(seq "$INSTANCES"); do
        if ! alive "$DIR/backend-$i.pid" cafe-backend; then
            before=$(setting "backend-$i.port")
            start_instance "$i" "$program"
            [ "$before" = "$(setting "backend-$i.port")" ] || moved=1
            started=1
        fi
    done
    # A load balancer that knows another port for an instance starts again with the new one.
    if [ "$moved" -eq 1 ]; then stop_pid "$HAPID" haproxy 5; fi
    if ! alive "$HAPID" haproxy; then
        start_haproxy
        started=1
    fi
    wait_until_up
    [ "$started" -eq 1 ] || say "already running"
    lb_url
}

# The instances of the last start.
started_instances() {
    local n
    n=$(setting instances)
    echo "${n:-$INSTANCES}"
}

cmd_status() {
    local running=0 i
    if alive "$HAPID" haproxy; then
        running=1
        echo "load balancer: $(lb_url)"
    else
        echo "load balancer: stopped"
    fi
    if pg_running; then
        running=1
        echo "database: running on 127.0.0.1:$(setting pg.port)"
    else
        echo "database: stopped"
    fi
    local states
    states=$(haproxy_states)
    for i in $(seq "$(started_instances)"); do
        local state="stopped" seen
        if alive "$DIR/backend-$i.pid" cafe-backend; then
            running=1
            state="running"
        fi
        seen=$(echo "$states" | awk -v n="backend-$i" '$1 == n {print $3}')
        echo "backend-$i: 127.0.0.1:$(setting "backend-$i.port") $state${seen:+ (balancer: $seen)}"
    done
    [ "$running" -eq 1 ]
}

cmd_stop() {
    local f
    stop_pid "$HAPID" haproxy 5
    rm -f "$HASOCK"
    for f in "$DIR"/backend-*.pid; do
        [ -e "$f" ] && stop_pid "$f" cafe-backend 10
    done
    if pg_running; then
        as_pg "$PGBIN/pg_ctl" -D "$PGDATA" -m fast -w -t 60 stop >/dev/null ||
            fail "PostgreSQL did not stop"
    fi
    if [ "${1:-}" = "--purge" ]; then
        rm -rf "$DIR"
        say "stopped; data removed"
    else
        say "stopped"
    fi
}

case "${1:-}" in
    start) cmd_start ;;
    status) cmd_status ;;
    stop) cmd_stop "${2:-}" ;;
    *)
        echo "usage: $0 start|status|stop [--purge]" >&2
        exit 2
        ;;
esac
