#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game-services server against Redis's sorted set, side by side in one
# run at the same concurrency (64 connections, loopback), on boards of
# 10,000 and 1,000,000 players: durable score reports against ZADD, a
# player's place with five rows either side against ZREVRANK, and how a
# rank query's p99 grows with the board. Writes its block of BENCHMARKS.md.
# Usage: bench/server/run.sh   (BENCH_SERVER_SECONDS=S per load, default 10;
#   BENCH_SERVER_SIZES="10000 1000000" the boards)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh build test server-bench
seconds=${BENCH_SERVER_SECONDS:-10}
sizes=${BENCH_SERVER_SIZES:-"10000 1000000"}
requests=${BENCH_SERVER_REDIS_REQUESTS:-400000}
threads=${BENCH_SERVER_THREADS:-8}
out=build/bench/server
rm -rf "$out"
mkdir -p "$out"

echo "== build (release preset, the server only)"
cmake --preset release >/dev/null
cmake --build --preset release -j6 --target popquiz-server
bin=build/release/server/popquiz-server

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local p
  while :; do
    p=$((20000 + RANDOM % 40000))
    ss -Htln "sport = :$p" | grep -q . || { echo "$p"; return; }
  done
}

# Redis in memory only (no persistence): the reference for a sorted set.
rport=$(free_port)
redis-server --port "$rport" --bind 127.0.0.1 --save '' --appendonly no --dir "$work" \
  --logfile "$work/redis.log" --daemonize no &
pids+=($!)
for _ in $(seq 100); do redis-cli -p "$rport" ping >/dev/null 2>&1 && break; sleep 0.1; done

# One sorted set of N members named as redis-benchmark's __rand_int__ makes them.
fill_redis() {
  local key=$1 n=$2
  awk -v n="$n" -v key="$key" 'BEGIN {
    for (i = 0; i < n; i++) {
      m = sprintf("p%012d", i); s = int(rand() * 100001)
      printf "*4\r\n$4\r\nZADD\r\n$%d\r\n%s\r\n$%d\r\n%d\r\n$%d\r\n%s\r\n", length(key), key, length(s ""), s, length(m), m
    }
  }' | redis-cli -p "$rport" --pipe >/dev/null
}

redis_bench() {  # name key args…: prints "rps p50_ms p99_ms"
  local name=$1
  shift
  redis-benchmark -p "$rport" -c 64 -n "$requests" --csv "$@" 2>/dev/null | tail -1 |
    awk -F, '{ gsub(/"/, ""); print $2, $5, $7 }' | tee "$out/$name.txt"
}

server_start() {  # db sync: sets sport and spid
  "$bin" --listen 127.0.0.1:0 --db "$1" --sqlite-sync "$2" --rate-limit 0 --player-rate-limit 0 --threads "$threads" \
    >"$work/server.out" 2>"$work/server.err" &
  spid=$!
  pids+=($spid)
  for _ in $(seq 600); do grep -q '^listening on' "$work/server.out" && break; sleep 0.1; done
  sport=$(sed -n 's/^listening on .*://p' "$work/server.out")
}

server_stop() {
  kill -TERM "$spid"
  wait "$spid" || true
}

wrk_run() {  # name script secrets [around]: prints "rps p50_us p99_us non2xx"
  local name=$1 script=$2 secrets=$3 around=${4:-5}
  POPQUIZ_BENCH_LUA_DIR=bench/server POPQUIZ_BENCH_AROUND=$around \
    wrk -t4 -c64 -d"${seconds}s" --timeout 5s -s "bench/server/$script" "http://127.0.0.1:$sport" -- "$secrets" \
    >"$out/$name.wrk" 2>&1
  awk '$1 == "wrk-result" { print $3, $5, $7, $13 + $15 }' "$out/$name.wrk" | tee "$out/$name.txt"
}

for n in $sizes; do
  echo "== a board of $n players"
  db="sqlite:$work/board-$n.db"
  seed_cmd="$bin seed $n --db sqlite:DIR/board-$n.db --secrets DIR/secrets-$n"
  /usr/bin/time -f "%e s, peak RSS %M KiB" "$bin" seed "$n" --db "$db" --secrets "$work/secrets-$n" \
    2>"$out/seed-$n.time" | tee "$out/seed-$n.txt"
  fill_redis "board-$n" "$n"
  server_start "$db" full
  grep -m1 VmRSS "/proc/$spid/status" | awk '{ print $2 }' >"$out/rss-$n.txt"
  echo "-- reports (each flushed to disk) against ZADD"
  wrk_run "report-$n" report.lua "$work/secrets-$n"
  redis_bench "zadd-$n" -r "$n" ZADD "board-$n" __rand_int__ p__rand_int__
  echo "-- around=5 against ZREVRANK"
  wrk_run "around5-$n" around.lua "$work/secrets-$n" 5
  redis_bench "zrevrank-$n" -r "$n" ZREVRANK "board-$n" p__rand_int__
  echo "-- rank alone (around=0)"
  wrk_run "rank-$n" around.lua "$work/secrets-$n" 0
  server_stop
  echo "-- reports with --sqlite-sync normal (each in the kernel's hands)"
  server_start "$db" normal
  wrk_run "report-normal-$n" report.lua "$work/secrets-$n"
  server_stop
done

# How a rank query's tail grows with the board: both boards served at once,
# asked in turn, so that whatever else the machine does falls on both alike.
small=$(echo "$sizes" | awk '{ print $1 }')
large=$(echo "$sizes" | awk '{ print $NF }')
rounds=${BENCH_SERVER_ROUNDS:-5}
echo "== rank alone on $small and on $large players, $rounds rounds in turn"
server_start "sqlite:$work/board-$small.db" full
spid_small=$spid sport_small=$sport
server_start "sqlite:$work/board-$large.db" full
spid_large=$spid sport_large=$sport
for ((r = 1; r <= rounds; r++)); do
  for n in "$small" "$large"; do
    if [ "$n" = "$small" ]; then sport=$sport_small; else sport=$sport_large; fi
    seconds_saved=$seconds
    seconds=3
    wrk_run "growth-$n-$r" around.lua "$work/secrets-$n" 0 >/dev/null
    seconds=$seconds_saved
  done
done
spid=$spid_small; server_stop
spid=$spid_large; server_stop
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
growth_p99() { for ((r = 1; r <= rounds; r++)); do awk '{ print $3 }' "$out/growth-$1-$r.txt"; done | median; }
growth_small=$(growth_p99 "$small")
growth_large=$(growth_p99 "$large")
growth_pairs=$(for ((r = 1; r <= rounds; r++)); do printf '%s/%s ' "$(awk '{ print $3 }' "$out/growth-$large-$r.txt")" "$(awk '{ print $3 }' "$out/growth-$small-$r.txt")"; done)

# ---- summary -------------------------------------------------------------
col() { awk -v c="$2" '{ print $c }' "$out/$1.txt"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "nan"; else printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v b="$2" -v dir="$3" 'BEGIN { ok = dir == "min" ? v >= b : v <= b; print (ok ? "met" : "NOT met") }'; }
rows=""
for n in $sizes; do
  rows+="| $n | reports (PUT, flushed to disk) | $(printf '%.0f' "$(col "report-$n" 1)") | $(col "report-$n" 2) | $(col "report-$n" 3) | $(col "report-$n" 4) | ZADD | $(printf '%.0f' "$(col "zadd-$n" 1)") | $(col "zadd-$n" 3) | **$(ratio "$(col "report-$n" 1)" "$(col "zadd-$n" 1)")×** |"$'\n'
  rows+="| $n | reports (PUT, \`--sqlite-sync normal\`) | $(printf '%.0f' "$(col "report-normal-$n" 1)") | $(col "report-normal-$n" 2) | $(col "report-normal-$n" 3) | $(col "report-normal-$n" 4) | ZADD | $(printf '%.0f' "$(col "zadd-$n" 1)") | $(col "zadd-$n" 3) | $(ratio "$(col "report-normal-$n" 1)" "$(col "zadd-$n" 1)")× |"$'\n'
  rows+="| $n | around=5 (GET) | $(printf '%.0f' "$(col "around5-$n" 1)") | $(col "around5-$n" 2) | $(col "around5-$n" 3) | $(col "around5-$n" 4) | ZREVRANK | $(printf '%.0f' "$(col "zrevrank-$n" 1)") | $(col "zrevrank-$n" 3) | **$(ratio "$(col "around5-$n" 1)" "$(col "zrevrank-$n" 1)")×** |"$'\n'
  rows+="| $n | around=0 (GET) | $(printf '%.0f' "$(col "rank-$n" 1)") | $(col "rank-$n" 2) | $(col "rank-$n" 3) | $(col "rank-$n" 4) | | | | |"$'\n'
done
seed_rows=""
for n in $sizes; do
  seed_rows+="| $n | $(sed 's/seeded [0-9]* players in //' "$out/seed-$n.txt") | $(cat "$out/seed-$n.time") | $(( $(cat "$out/rss-$n.txt") / 1024 )) MiB |"$'\n'
done
report_ratio=$(ratio "$(col "report-$large" 1)" "$(col "zadd-$large" 1)")
around_ratio=$(ratio "$(col "around5-$large" 1)" "$(col "zrevrank-$large" 1)")
around_p99_ms=$(awk -v us="$(col "around5-$large" 3)" 'BEGIN { printf "%.2f", us / 1000 }')
growth=$(ratio "$growth_large" "$growth_small")

block=$(cat <<EOF
<!-- bench-server:begin (written by bench/server/run.sh; edits inside are overwritten) -->
## The game-services server against Redis

Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) × $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'),
load average before the runs $(cut -d' ' -f1-3 /proc/loadavg); release preset, GCC $(gcc -dumpversion),
$(redis-server --version | awk '{ print $1, $2, $3 }'), wrk $(dpkg-query -W -f='${Version}' wrk).

- Our server: \`$bin --listen 127.0.0.1:0 --db sqlite:… --rate-limit 0 --player-rate-limit 0 --threads $threads\`
  on SQLite in WAL with \`synchronous=FULL\` (every answered report is flushed to disk; the
  targets are read from these rows), and again with \`--sqlite-sync normal\` (every answered
  report in the kernel's hands, which a kill of the server cannot lose), under
  \`wrk -t4 -c64 -d${seconds}s -s bench/server/SCRIPT.lua\` with the seeded players' secrets:
  each wrk thread takes an even sample of up to 20,000 of them (all of a smaller board),
  builds each player's request once and asks for the players in turn, \`report.lua\`
  (PUT a random score 0–100000) and \`around.lua\` (GET \`scores/me?around=5\`, and
  \`around=0\` for the rank alone). (With a million secrets in each thread's Lua heap and
  a new string for every request, wrk's own garbage collector paused for tens of
  milliseconds, and its p99 was that pause, not the server's.)
- Redis: \`redis-server --save '' --appendonly no\` (in memory, nothing on disk) under
  \`redis-benchmark -c 64 -n $requests -r N\` with \`ZADD board __rand_int__ p__rand_int__\` and
  \`ZREVRANK board p__rand_int__\` on a sorted set of the same N members.
- Boards seeded with \`$seed_cmd\` (through the API's own code) and, for Redis,
  N \`ZADD\`s through \`redis-cli --pipe\`.

| players | ours | requests/s | p50 µs | p99 µs | not 2xx | Redis | requests/s | p99 ms | ratio |
|---|---|---|---|---|---|---|---|---|---|
${rows}
Targets at $large players:

- durable reports at least 0.3× ZADD: **${report_ratio}×** flushed to disk, $(verdict "$report_ratio" 0.3 min)
  ($(ratio "$(col "report-normal-$large" 1)" "$(col "zadd-$large" 1)")× with \`--sqlite-sync normal\`);
- \`around=5\` p99 at most 10 ms: **${around_p99_ms} ms**, $(verdict "$around_p99_ms" 10 max);
  and at least 0.3× ZREVRANK: **${around_ratio}×**, $(verdict "$around_ratio" 0.3 min);
- a rank query's p99 at $large at most 2× its p99 at $small: **${growth}×**, $(verdict "$growth" 2 max):
  medians of $rounds rounds of 3 s each, the two boards served at once and asked in turn
  ($growth_small µs and $growth_large µs; p99 µs at $large/$small by round: $growth_pairs).

Seeding and the server's memory with the board loaded:

| players | seeding | wall time, peak RSS of \`seed\` | server RSS after start |
|---|---|---|---|
${seed_rows}
<!-- bench-server:end -->
EOF
)

. bench/block.sh
write_block server "$block" "$out"
target=BENCHMARKS.md
echo "bench: server results written to $target (raw output in $out/)"
