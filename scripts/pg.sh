#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A throw-away PostgreSQL 15 for tests and benchmarks: a cluster made with
# initdb in DIR, listening on a free loopback port only (no Unix socket),
# trusting local connections, and gone again with `stop`.
#
#   scripts/pg.sh start DIR             prints the URL (also written to DIR/url)
#   scripts/pg.sh replica DIR PRIMARY   a streaming replica of the cluster in
#                                       PRIMARY (a DIR of `start`), read-only,
#                                       on a port of its own; prints its URL
#   scripts/pg.sh restart DIR           stops and starts it again, same port
#   scripts/pg.sh halt DIR              stops it and keeps it
#   scripts/pg.sh resume DIR            starts a halted one again, same port
#   scripts/pg.sh stop DIR              stops the cluster and removes DIR
#
# As root, initdb and the server run as the unprivileged user `nobody`
# (PostgreSQL refuses to run as root); DIR must then not be inside a
# directory that user cannot enter (a fresh `mktemp -d` is fine).
set -euo pipefail
bin=${POPQUIZ_PG_BIN:-/usr/lib/postgresql/15/bin}
cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: scripts/pg.sh start|replica|restart|halt|resume|stop DIR" >&2; exit 2; }
[ -x "$bin/initdb" ] || { echo "pg.sh: $bin/initdb not found; install postgresql-15 (scripts/deps.sh server)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

port_of() { echo "$1" | sed 's|.*:\([0-9]*\)/.*|\1|'; }

pg_ctl() { as_owner "$bin/pg_ctl" -D "$dir/data" -s "$@"; }

# Serves the cluster in DIR on a port nobody listens on now; should another
# process take it before the server binds, the next port is tried. Writes
# DIR/url (database NAME) and prints it.
serve() {
  local name=$1 attempt port url
  shift
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    port=$((20000 + RANDOM % 40000))
    ss -Htln "sport = :$port" | grep -q . && continue
    # Kept for `resume`, which must start it as it was.
    echo "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories= -c max_connections=200 $*" >"$dir/options"
    if pg_ctl -l "$dir/server.log" -w -t 60 -o "$(cat "$dir/options")" start; then
      url="postgresql://popquiz@127.0.0.1:$port/$name"
      echo "$url" >"$dir/url"
      echo "$url"
      return 0
    fi
  done
  echo "pg.sh: PostgreSQL would not start; see $dir/server.log" >&2
  return 1
}

fresh_dir() {
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody: "$dir"
  chmod 700 "$dir"
}

case "$cmd" in
  start)
    fresh_dir
    as_owner "$bin/initdb" -D "$dir/data" -U popquiz --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync \
      --no-instructions >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    url=$(serve popquiz) || exit 1
    "$bin/createdb" -h 127.0.0.1 -p "$(port_of "$url")" -U popquiz popquiz
    echo "$url"
    ;;
  replica)
    primary=${3:-}
    [ -f "$primary/url" ] || { echo "pg.sh: replica wants the DIR of a running cluster after its own DIR" >&2; exit 2; }
    from=$(port_of "$(cat "$primary/url")")
    fresh_dir
    # -R writes the standby's settings: it follows the primary from the
    # moment of the copy. Feedback keeps the primary's vacuum from taking
    # rows a long read here still needs (which would cancel that read).
    as_owner "$bin/pg_basebackup" -h 127.0.0.1 -p "$from" -U popquiz -D "$dir/data" -R -X stream \
      --checkpoint=fast --no-sync >"$dir/basebackup.log" 2>&1 || { cat "$dir/basebackup.log" >&2; exit 1; }
    serve popquiz -c hot_standby_feedback=on -c wal_retrieve_retry_interval=500ms
    ;;
  restart)
    pg_ctl -m fast -w -t 60 restart >/dev/null
    ;;
  halt)
    pg_ctl -m fast -w -t 60 stop
    ;;
  resume)
    pg_ctl -l "$dir/server.log" -w -t 60 -o "$(cat "$dir/options")" start >/dev/null
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      # pg_ctl signals the process named in postmaster.pid, and only it.
      pg_ctl -m fast -w stop || true
    fi
    rm -rf "$dir"
    ;;
  *) echo "usage: scripts/pg.sh start|replica|restart|halt|resume|stop DIR" >&2; exit 2 ;;
esac
