#!/usr/bin/env bash
# A private PostgreSQL cluster for the service tests: `start STATE_DIR` makes one in a scratch
# folder, run by an unprivileged user, reachable only through a Unix socket in that folder, and
# writes its address to STATE_DIR/uri; `stop STATE_DIR` stops it and removes the folder. Where no
# cluster can be started, `start` says why and leaves no uri, and the PostgreSQL tests skip.
set -u
mode=$1
state=$2
mkdir -p "$state"

# As root the server will not run; the cluster then belongs to nobody.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

case "$mode" in
start)
    rm -f "$state/uri"
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
        echo "postgres_cluster: SKIP: no PostgreSQL server installed (package postgresql)"
        exit 0
    fi
    scratch=$(mktemp -d /tmp/vexlo-pg.XXXXXX)
    echo "$scratch" >"$state/scratch"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$scratch"
    chmod 700 "$scratch"
    if ! as_owner "$bin/initdb" -D "$scratch/data" -U vexlo --auth=trust -E UTF8 \
        --no-locale >"$state/initdb.log" 2>&1; then
        echo "postgres_cluster: SKIP: initdb failed (see $state/initdb.log)"
        exit 0
    fi
    # No TCP at all; fsync stays on, as a real deployment would run.
    if ! as_owner "$bin/pg_ctl" -D "$scratch/data" -l "$scratch/server.log" -w -t 30 \
        -o "-c listen_addresses='' -k $scratch -p 5432 -c max_connections=100" \
        start >"$state/pg_ctl.log" 2>&1; then
        echo "postgres_cluster: SKIP: the server did not start (see $scratch/server.log)"
        exit 0
    fi
    # Others must reach the socket: the tests may run as another user than the cluster's owner.
    chmod 755 "$scratch"
    echo "postgresql:///postgres?host=$scratch&port=5432&user=vexlo" >"$state/uri"
    echo "postgres_cluster: running in $scratch"
    ;;
stop)
    rm -f "$state/uri"
    scratch=$(cat "$state/scratch" 2>/dev/null || true)
    if [ -n "$scratch" ] && [ -d "$scratch/data" ]; then
        bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
        as_owner "$bin/pg_ctl" -D "$scratch/data" -m fast -w stop >/dev/null 2>&1
    fi
    case "$scratch" in /tmp/vexlo-pg.*) rm -rf "$scratch" ;; esac
    rm -f "$state/scratch"
    ;;
*)
    echo "usage: postgres_cluster.sh start|stop STATE_DIR" >&2
    exit 2
    ;;
esac
