#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A throw-away PostgreSQL 15 for tests and benchmarks: a cluster made with
# initdb in DIR, listening on a free loopback port only (no Unix socket),
# trusting local connections, and gone again with `stop`.
#
#   scripts/pg.sh start DIR   prints the URL (also written to DIR/url)
#   scripts/pg.sh stop DIR    stops the cluster and removes DIR
#
# As root, initdb and the server run as the unprivileged user `nobody`
# (PostgreSQL refuses to run as root); DIR must then not be inside a
# directory that user cannot enter (a fresh `mktemp -d` is fine).
set -euo pipefail
bin=${POPQUIZ_PG_BIN:-/usr/lib/postgresql/15/bin}
cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: scripts/pg.sh start|stop DIR" >&2; exit 2; }
[ -x "$bin/initdb" ] || { echo "pg.sh: $bin/initdb not found; install postgresql-15 (scripts/deps.sh server)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown nobody: "$dir"
    chmod 700 "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U popquiz --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync \
      --no-instructions >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # A port nobody listens on now; should another process take it before
    # the server binds, the start fails and the next port is tried.
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
      port=$((20000 + RANDOM % 40000))
      ss -Htln "sport = :$port" | grep -q . && continue
      if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -s \
        -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories= -c max_connections=200" start; then
        url="postgresql://popquiz@127.0.0.1:$port/popquiz"
        "$bin/createdb" -h 127.0.0.1 -p "$port" -U popquiz popquiz
        echo "$url" >"$dir/url"
        echo "$url"
        exit 0
      fi
    done
    echo "pg.sh: PostgreSQL would not start; see $dir/server.log" >&2
    exit 1
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      # pg_ctl signals the process named in postmaster.pid, and only it.
      as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -s stop || true
    fi
    rm -rf "$dir"
    ;;
  *) echo "usage: scripts/pg.sh start|stop DIR" >&2; exit 2 ;;
esac
