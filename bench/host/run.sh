#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The hosted stack (scripts/host.sh: nginx over TLS, 3 popquiz-server
# processes, one PostgreSQL) under wrk's 64 connections, against the same
# load straight to one server process over plain HTTP on the same
# database: a player's place with five rows either side, and durable score
# reports; and nginx alone (a file it answers itself, over TLS). Then what
# a process costs with the board in memory: the time to read it from
# PostgreSQL at start and the memory it takes. Writes its block of
# BENCHMARKS.md.
# Each load runs in rounds, through nginx and straight in turn, so that
# whatever else the machine does falls on both alike; the table gives the
# medians of the rounds, and the ratio is the median of the rounds' ratios.
# Usage: bench/host/run.sh   (BENCH_HOST_SECONDS=S per load and round,
#   default 5; BENCH_HOST_ROUNDS=N, default 3; BENCH_HOST_PLAYERS=N seeded
#   players, default 200000)
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh build test host
seconds=${BENCH_HOST_SECONDS:-5}
rounds=${BENCH_HOST_ROUNDS:-3}
players=${BENCH_HOST_PLAYERS:-200000}
out=build/bench/host
stack=$out/stack
rm -rf "$out"
mkdir -p "$out/site"

echo "== build (release preset, the server only)"
cmake --preset release >/dev/null
cmake --build --preset release -j6 --target popquiz-server
bin=$PWD/build/release/server/popquiz-server

# The API is what is measured; nginx needs a page to serve.
echo '<!doctype html><title>Pop Quiz</title>' >"$out/site/index.html"
cleanup() { scripts/host.sh down --dir "$stack" >/dev/null 2>&1 || true; }
trap cleanup EXIT
POPQUIZ_HOST_SERVER_OPTIONS="--rate-limit 0 --player-rate-limit 0" \
  scripts/host.sh up --dir "$stack" --site "$out/site" --server-bin "$bin" | tee "$out/up.txt"
url=$(sed -n 's/^url=//p' "$stack/state")
db=$(sed -n 's/^db=//p' "$stack/state")
read -ra ports <"$stack/ports"

echo "== seeding $players players into PostgreSQL"
seed_cmd="build/release/server/popquiz-server seed $players --db DB --secrets FILE"
/usr/bin/time -f "%e" "$bin" seed "$players" --db "$db" --secrets "$out/secrets" 2>"$out/seed.time" | tee "$out/seed.txt"

# Each process reads the seeded board at its start: stopped with SIGTERM,
# its supervisor starts it again (the unit's Restart=), and the log says
# when it listens.
echo "== the processes read the board again"
for p in "${ports[@]}"; do
  log=$stack/server-$p/log
  before=$(grep -c '^listening on' "$log")
  started=$(date +%s.%N)
  kill -TERM "$(cat "$stack/server-$p/child")"
  for _ in $(seq 600); do
    [ "$(grep -c '^listening on' "$log")" -gt "$before" ] && break
    sleep 0.05
  done
  echo "$p $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')" >>"$out/restart.txt"
done
for _ in $(seq 100); do
  [ "$(curl -s -o /dev/null -w '%{http_code}' --cacert "$stack/ca/ca.pem" "${url}healthz")" = 200 ] && break
  sleep 0.1
done
sleep 2
rss=$(grep VmRSS "/proc/$(cat "$stack/server-${ports[0]}/child")/status" | awk '{ print $2 }')

wrk_run() {  # name target script [around]: prints "rps p50_us p99_us non2xx"
  local name=$1 target=$2 script=$3 around=${4:-5}
  local args=(-t4 -c64 -d"${seconds}s" --timeout 5s --latency)
  [ -n "$script" ] && args+=(-s "bench/server/$script")
  args+=("$target")
  [ -n "$script" ] && args+=(-- "$out/secrets")
  POPQUIZ_BENCH_LUA_DIR=bench/server POPQUIZ_BENCH_AROUND=$around wrk "${args[@]}" >"$out/$name.wrk" 2>&1
  if [ -n "$script" ]; then
    awk '$1 == "wrk-result" { print $3, $5, $7, $13 + $15 }' "$out/$name.wrk"
  else
    # wrk's own summary: requests a second, and its latency lines.
    awk '$1 == "Requests/sec:" { rps = $2 } $1 == "50%" { p50 = $2 } $1 == "99%" { p99 = $2 }
      $0 ~ /Non-2xx/ { bad = $NF } END { print rps, p50, p99, bad + 0 }' "$out/$name.wrk"
  fi | tee "$out/$name.txt"
}

direct="http://127.0.0.1:${ports[0]}"
for ((r = 1; r <= rounds; r++)); do
  echo "-- round $r of $rounds: around=5 and reports, through nginx over TLS (3 processes) and straight to one process"
  wrk_run "around-nginx-$r" "${url%/}" around.lua 5
  wrk_run "around-direct-$r" "$direct" around.lua 5
  wrk_run "report-nginx-$r" "${url%/}" report.lua
  wrk_run "report-direct-$r" "$direct" report.lua
  echo "-- round $r of $rounds: nginx alone, GET /config.json over TLS"
  wrk_run "static-nginx-$r" "${url}config.json" ""
done

# ---- summary -------------------------------------------------------------
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
us() { # wrk's latency text (e.g. 1.23ms, 870.00us) in microseconds
  awk -v t="$1" 'BEGIN { v = t + 0; if (t ~ /ms$/) v *= 1000; else if (t ~ /[0-9]s$/) v *= 1e6; printf "%.0f", v }'
}
# The median over the rounds of column C of NAME-R.txt (latencies in µs).
col() {
  for ((r = 1; r <= rounds; r++)); do
    local v
    v=$(awk -v c="$2" '{ print $c }' "$out/$1-$r.txt")
    [ "$2" -eq 2 ] || [ "$2" -eq 3 ] && v=$(us "$v")
    echo "$v"
  done | median
}
ratios() {  # nginx direct: the rounds' ratios of requests a second, and their median
  for ((r = 1; r <= rounds; r++)); do
    awk -v a="$(awk '{ print $1 }' "$out/$1-$r.txt")" -v b="$(awk '{ print $1 }' "$out/$2-$r.txt")" \
      'BEGIN { printf "%.2f\n", a / b }'
  done
}
row() {  # label name-nginx name-direct
  local rs
  rs=$(ratios "$2" "$3")
  printf '| %s | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | **%.2f×** | %s |\n' "$1" \
    "$(col "$2" 1)" "$(col "$2" 2)" "$(col "$2" 3)" "$(col "$2" 4)" \
    "$(col "$3" 1)" "$(col "$3" 2)" "$(col "$3" 3)" "$(col "$3" 4)" "$(echo "$rs" | median)" "$(echo "$rs" | xargs)"
}
rows=$(row "around=5 (GET)" around-nginx around-direct; row "reports (PUT, committed)" report-nginx report-direct)
static_rps=$(printf '%.0f' "$(col static-nginx 1)")
static_p50=$(printf "%.0f" "$(col static-nginx 2)")
static_p99=$(printf "%.0f" "$(col static-nginx 3)")
seed_s=$(tail -1 "$out/seed.time")
restart_median=$(awk '{ print $2 }' "$out/restart.txt" | median)

block=$(cat <<EOF
<!-- bench-host:begin (written by bench/host/run.sh; edits inside are overwritten) -->
## The hosted stack: nginx over TLS in front of three processes

Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) × $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'),
load average before the runs $(cut -d' ' -f1-3 /proc/loadavg); release preset, GCC $(gcc -dumpversion),
nginx $(dpkg-query -W -f='${Version}' nginx), PostgreSQL $(dpkg-query -W -f='${Version}' postgresql-15), wrk $(dpkg-query -W -f='${Version}' wrk).

- The stack: \`POPQUIZ_HOST_SERVER_OPTIONS="--rate-limit 0 --player-rate-limit 0" scripts/host.sh up\`
  (deploy/nginx/popquiz.conf with TLS 1.3 on loopback, HTTP/1.1 kept alive from wrk, three
  popquiz-server processes with deploy/systemd/server.env's \`--threads 4\`, one PostgreSQL 15 with
  its defaults, \`synchronous_commit=on\`), on a board of $players players seeded with
  \`$seed_cmd\` (${seed_s} s).
- The load: \`wrk -t4 -c64 -d${seconds}s -s bench/server/SCRIPT.lua\` with the seeded players' secrets, as
  in the server's own block below: \`around.lua\` (GET \`scores/me?around=5\`) and \`report.lua\` (PUT a
  score; answered once PostgreSQL has committed it), once to \`https://127.0.0.1:PORT\` (nginx) and
  once to \`http://127.0.0.1:PORT\` of the first process alone, on the same database.
- $rounds rounds, each load through nginx then straight in turn; medians of the rounds. Ratio:
  requests a second through nginx over those straight to one process, the median of the
  rounds' ratios (each round's beside it).

| load | through nginx: requests/s | p50 µs | p99 µs | not 2xx | one process: requests/s | p50 µs | p99 µs | not 2xx | ratio | rounds |
|---|---|---|---|---|---|---|---|---|---|---|
${rows}

nginx alone, \`wrk -t4 -c64 -d${seconds}s --latency https://127.0.0.1:PORT/config.json\` (a \`return 200\` of
its own, over TLS; medians of the rounds): **${static_rps}** requests a second, p50 ${static_p50} µs,
p99 ${static_p99} µs.

A process with the board in memory: ${rss} KiB resident with $players players; after a SIGTERM its
supervisor starts it again and it listens, the board read from PostgreSQL, after ${restart_median} s
(median of the three; 1 s of it is the unit's RestartSec).
<!-- bench-host:end -->
EOF
)

. bench/block.sh
write_block host "$block" "$out"
target=BENCHMARKS.md
echo "bench: hosted-stack results written to $target (raw output in $out/)"
