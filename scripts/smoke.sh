#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real desktop binary under Xvfb with a player who has picked
# English, lets it draw the main menu, photographs the screen and checks the
# picture is not blank. Usage: scripts/smoke.sh BINARY OUT.png
set -euo pipefail
bin=$1
out=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
sqlite3 "$data/record.db" "CREATE TABLE record(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
  INSERT INTO record VALUES('dil', 2), ('altin', 100);"
chmod 600 "$data/record.db"

xvfb-run -a -s "-screen 0 450x800x24" bash -c '
  SDL_AUDIODRIVER=dummy "$0" --data-dir "$1" --window 450x800 &
  pid=$!
  sleep 3
  import -window root "$2"
  kill -TERM $pid
  wait $pid
' "$bin" "$data" "$out"

spread=$(convert "$out" -colorspace Gray -format "%[fx:standard_deviation]" info:)
echo "smoke: screenshot $out, grey-level spread $spread"
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "smoke: the window looks blank" >&2; exit 1; }
