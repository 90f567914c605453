#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release preset (benchmarks included), runs every measurement and
# writes the results with the commands that produced them into the generated
# block of BENCHMARKS.md (text outside the block is left alone). Nothing here
# passes or fails on a timing: the numbers are reported against their budgets.
# Usage: scripts/bench.sh            (BENCH_RUNS=N sets the start-up runs, default 15;
#   BENCH_IDLE_ROUNDS=N and BENCH_IDLE_SECONDS=S the idle rounds, default 5 of 8 s;
#   `scripts/bench.sh server` runs only bench/server/run.sh, `scripts/bench.sh host`
#   only bench/host/run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
# `scripts/bench.sh server`: the game-services server against Redis alone.
[ "${1:-}" = server ] && exec bench/server/run.sh
# `scripts/bench.sh host`: the hosted stack (nginx, three processes) alone.
[ "${1:-}" = host ] && exec bench/host/run.sh
scripts/deps.sh build test smoke web browser
runs=${BENCH_RUNS:-15}
idle_rounds=${BENCH_IDLE_ROUNDS:-5}
idle_seconds=${BENCH_IDLE_SECONDS:-8}
bin=build/release/bench
out=build/bench
rm -rf "$out"
mkdir -p "$out"

echo "== build (release preset, and the browser build)"
cmake --preset release -DPOPQUIZ_BENCH=ON >/dev/null
cmake --build --preset release -j"$(nproc)"
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund

# A returning English player, as scripts/smoke.sh starts the game: the first
# frame is then the main menu and not the language picker.
record=$out/record-template.db
sqlite3 "$record" "CREATE TABLE record(key TEXT PRIMARY KEY, value INTEGER NOT NULL);
  INSERT INTO record VALUES('dil', 2), ('altin', 100);"
chmod 600 "$record"

frame_cmd="$bin/frame_bench --benchmark_out=$out/frame.csv --benchmark_out_format=csv"
store_cmd="$bin/store_bench --benchmark_repetitions=30 --benchmark_enable_random_interleaving=true \
--benchmark_report_aggregates_only=true --benchmark_out=$out/store.csv --benchmark_out_format=csv"
tap_cmd="$bin/tap_feedback"
session_cmd="$bin/long_session 24"
online_cmd="$bin/online_bench build/release/server/popquiz-server 15"

echo "== frame cost per scene"
# The simulated clients narrate sign-ins on stderr; kept out of the table.
$frame_cmd 2>"$out/frame.stderr" | tee "$out/frame.txt"
echo "== record set against a bare SQLite upsert"
$store_cmd 2>"$out/store.stderr" | tee "$out/store.txt"
echo "== tap to feedback"
$tap_cmd 2>"$out/tap.stderr" | tee "$out/tap.txt"
echo "== memory over a day of play"
$session_cmd 2>"$out/session.stderr" | tee "$out/session.txt"
echo "== a level run with gold reports in flight"
$online_cmd 2>"$out/online.stderr" | tee "$out/online.txt"

echo "== start-up under Xvfb ($runs runs each, interleaved)"
# One X server for all runs; the first run of each program only warms the
# page cache and is left out.
xvfb-run -a -s "-screen 0 450x800x24" bash -c '
  set -euo pipefail
  bin=$1 out=$2 record=$3 runs=$4
  export SDL_AUDIODRIVER=dummy
  game() {
    local d
    d=$(mktemp -d)
    cp "$record" "$d/record.db"
    "$bin/startwatch" build/release/popquiz --first-frame-exit --window 450x800 --data-dir "$d" 2>/dev/null
    rm -rf "$d"
  }
  game >/dev/null
  "$bin/startwatch" "$bin/minimal_sdl" >/dev/null
  for ((i = 0; i < runs; i++)); do
    game >>"$out/start-game.txt"
    "$bin/startwatch" "$bin/minimal_sdl" >>"$out/start-minimal.txt"
  done
  for ((i = 0; i < runs; i++)); do
    d=$(mktemp -d)
    cp "$record" "$d/record.db"
    "$bin/startup_phases" "$d" 2>/dev/null >>"$out/phases.txt"
    rm -rf "$d"
  done
' start-up "$bin" "$out" "$record" "$runs"

# An open, untouched game on three screens against a bare loop, in turn:
# the desktop's process CPU under Xvfb, then the browser's main thread.
idle_desktop_cmd="$bin/idle_desktop SCENE $idle_seconds"
idle_bare_cmd="$bin/minimal_sdl --idle $idle_seconds"
echo "== idle desktop under Xvfb (scenes 0 3 4, $idle_rounds rounds of $idle_seconds s, alternating)"
xvfb-run -a -s "-screen 0 450x800x24" bash -c '
  set -euo pipefail
  bin=$1 out=$2 rounds=$3 secs=$4
  export SDL_AUDIODRIVER=dummy
  for scene in 0 3 4; do
    for ((i = 0; i < rounds; i++)); do
      "$bin/idle_desktop" "$scene" "$secs" 2>/dev/null | sed "s/^idle /idle scene $scene /" >>"$out/idle-desktop.txt"
      "$bin/minimal_sdl" --idle "$secs" | grep "^idle " | sed "s/^idle /idle scene $scene /" >>"$out/idle-desktop.txt"
    done
  done
' idle "$bin" "$out" "$idle_rounds" "$idle_seconds"
cat "$out/idle-desktop.txt"
idle_web_cmd="node tools/web/idle.mjs --rounds $idle_rounds --seconds $idle_seconds"
echo "== idle browser ($idle_web_cmd)"
$idle_web_cmd | tee "$out/idle-web.txt"
budget_cmd="node tools/web/budget.mjs"
echo "== browser budgets ($budget_cmd)"
$budget_cmd | tee "$out/budget.txt"

# ---- summaries ---------------------------------------------------------

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' "$2"; }
verdict() { awk -v v="$1" -v b="$2" 'BEGIN { print (v <= b ? "within budget" : "OVER budget") }'; }
csvrow() { awk -F, -v n="\"$1\"" '$1 == n { gsub(/"/, ""); print }' "$2"; }

frame_rows=""
busiest=0
busiest_name=""
for s in 0 1 2 3 4 5 6; do
  row=$(csvrow "BM_SceneFrame/$s/iterations:2400/repeats:15_median" "$out/frame.csv")
  IFS=, read -r _ _ real cpu unit _ _ label _ _ draws objects <<<"$row"
  IFS=, read -r _ _ look _ <<<"$(csvrow "BM_AccessibleLook/$s/repeats:5_median" "$out/frame.csv")"
  frame_rows+="| $s | $label | $(printf '%.2f' "$real") | $(printf '%.2f' "$cpu") | $draws | $objects | $(printf '%.2f' "$look") |"$'\n'
  if awk -v a="$real" -v b="$busiest" 'BEGIN { exit !(a > b) }'; then
    busiest=$real
    busiest_name="$s ($label)"
  fi
done
assets_row=$(csvrow "BM_AssetsAtLaunch/repeats:5_median" "$out/frame.csv")
IFS=, read -r _ _ assets_ms _ _ <<<"$assets_row"

IFS=, read -r _ _ store_real store_cpu _ <<<"$(csvrow BM_SqliteStoreSet_median "$out/store.csv")"
IFS=, read -r _ _ bare_real bare_cpu _ <<<"$(csvrow BM_BareSqliteUpsert_median "$out/store.csv")"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
store_ratio=$(ratio "$store_real" "$bare_real")
store_cpu_ratio=$(ratio "$store_cpu" "$bare_cpu")
boards_rows=""
for n in 12500 25000 50000; do
  IFS=, read -r _ _ real _ <<<"$(csvrow "BM_OpenWithBoards/$n/repeats:3_median" "$out/store.csv")"
  boards_rows+="| $n | $(printf '%.1f' "$real") | $(awk -v t="$real" -v n="$n" 'BEGIN { printf "%.2f", t * 1000 / n }') |"$'\n'
done

g_wall=$(field wall-ms "$out/start-game.txt" | median)
m_wall=$(field wall-ms "$out/start-minimal.txt" | median)
g_self=$(field reported-ms "$out/start-game.txt" | median)
m_self=$(field reported-ms "$out/start-minimal.txt" | median)
g_rss=$(field maxrss-kb "$out/start-game.txt" | median)
m_rss=$(field maxrss-kb "$out/start-minimal.txt" | median)
time_ratio=$(ratio "$g_wall" "$m_wall")
self_ratio=$(ratio "$g_self" "$m_self")
rss_ratio=$(ratio "$g_rss" "$m_rss")

phase_rows=""
while IFS= read -r name; do
  ms=$(awk -v n="$name" '$1 == "phase" { l = $0; sub(/^phase +/, "", l); sub(/ +[0-9.]+ ms$/, "", l); if (l == n) print $(NF - 1) }' "$out/phases.txt" | median)
  phase_rows+="| $name | $(printf '%.1f' "$ms") |"$'\n'
done < <(awk '$1 == "phase" { l = $0; sub(/^phase +/, "", l); sub(/ +[0-9.]+ ms$/, "", l); if (!seen[l]++) print l }' "$out/phases.txt")
phases_total=$(field first-frame-ms "$out/phases.txt" | median)

# Desktop idle: medians of the ticks and of the pair-by-pair ratios.
idle_rows=""
idle_worst=0
for scene in 0 3 4; do
  name=$(case $scene in 0) echo "main menu" ;; 3) echo "level run" ;; 4) echo "survival" ;; esac)
  g=$(awk -v s="$scene" '$3 == s && $4 == "game" { print $6 }' "$out/idle-desktop.txt")
  b=$(awk -v s="$scene" '$3 == s && $4 == "bare" { print $6 }' "$out/idle-desktop.txt")
  gf=$(awk -v s="$scene" '$3 == s && $4 == "game" { print $10 / $8 }' "$out/idle-desktop.txt" | median)
  bf=$(awk -v s="$scene" '$3 == s && $4 == "bare" { print $10 / $8 }' "$out/idle-desktop.txt" | median)
  pairs=$(paste <(echo "$g") <(echo "$b") | awk '{ printf "%.2f\n", $1 / $2 }')
  r=$(echo "$pairs" | median)
  idle_rows+="| $name | $(echo "$g" | median) | $(echo "$b" | median) | **$(printf '%.2f' "$r")×** | $(echo "$pairs" | tr '\n' ' ')| $(printf '%.0f' "$gf") / $(printf '%.0f' "$bf") |"$'\n'
  idle_worst=$(awk -v a="$r" -v b="$idle_worst" 'BEGIN { print (a > b ? a : b) }')
done
# Browser idle: the tool prints its medians and pairs.
web_rows=""
web_worst=0
for name in menu level survival; do
  line=$(grep "^idle web $name median:" "$out/idle-web.txt")
  pick() { echo "$line" | awk -v k="$1" -v n="$2" '{ c = 0; for (i = 1; i < NF; i++) if ($i == k && ++c == n) { v = $(i + 1); gsub(/,/, "", v); print v } }'; }
  pairs=$(grep "^idle web $name round" "$out/idle-web.txt" | awk '{ print $8 }' | paste - - | awk '{ printf "%.2f ", $1 / $2 }')
  r=$(echo "$pairs" | tr ' ' '\n' | grep . | median)
  label=$(case $name in menu) echo "main menu" ;; level) echo "level run" ;; survival) echo "survival" ;; esac)
  fps() { grep "^idle web $name round .* $1:" "$out/idle-web.txt" | awk '{ for (i = 1; i < NF; i++) if ($i == "frames") f = $(i + 1); else if ($i == "seconds") t = $(i + 1); print f / t }' | median; }
  web_rows+="| $label | $(pick task-ms 1) | $(pick task-ms 2) | **$(printf '%.2f' "$r")×** | $pairs| $(pick script-ms 1) / $(pick script-ms 2) | $(pick chromium-cpu-ms 1) / $(pick chromium-cpu-ms 2) | $(printf '%.0f' "$(fps game)") / $(printf '%.0f' "$(fps bare)") |"$'\n'
  web_worst=$(awk -v a="$r" -v b="$web_worst" 'BEGIN { print (a > b ? a : b) }')
done
budget_bytes=$(grep '^first visit' "$out/budget.txt" | sed 's/.*= //')
# One line per engine: "chromium first frame over 9 cold visits: …".
budget_frames=$(awk '$2 == "first" && $3 == "frame" && $4 == "over" { e = $1; sub(/^[a-z]+ +first frame over /, ""); printf "  - %s: %s\n", e, $0 }' "$out/budget.txt")
budget_verdict=$(grep '^budgets:' "$out/budget.txt" | sed 's/^budgets: //')
# The table's head and a few hours of the day are enough to see it is flat.
session_rows=$(awk -F'|' 'NR <= 2 || $2 + 0 ~ /^(0|1|2|3|6|12|18|24)$/' "$out/session.txt")
heap_at() { awk -F'|' -v h="$1" 'NR > 2 && $2 + 0 == h { print $4 + 0 }' "$out/session.txt"; }
heap_early=$(heap_at 3)
heap_late=$(heap_at 24)

tmpfs=$(df -T "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $2 }')
block=$(cat <<EOF
<!-- bench:begin (written by scripts/bench.sh; edits inside are overwritten) -->
## Results

Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) × $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'),
Linux $(uname -r), load average before the runs $(cut -d' ' -f1-3 /proc/loadavg); release preset
(\`-O3\`), GCC $(gcc -dumpversion), Debian's libbenchmark $(dpkg-query -W -f='${Version}' libbenchmark-dev 2>/dev/null)
(built without NDEBUG, hence its "built as DEBUG" notice; our code is optimised).
Build: \`cmake --preset release -DPOPQUIZ_BENCH=ON && cmake --build --preset release\`.

### 1. Frame cost per scene (headless)

\`$frame_cmd\`

Median of 15 repetitions of 2400 frames (\`engine.Frame(1/60)\` after the scene
settled: adverts filled, signed in). Budget: 1 % of a 60 Hz frame, 167 µs, in the
busiest scene.

| scene | name | wall µs/frame | CPU µs/frame | draw commands | active objects | reader's look µs |
|---|---|---|---|---|---|---|
${frame_rows}
Busiest: scene $busiest_name at $(printf '%.2f' "$busiest") µs — $(verdict "$busiest" 166.7) (167 µs).

The reader's look (\`BM_AccessibleLook\`, median of 5) is what the browser's
accessible layer adds to a frame whose screen did not change: one walk over the
objects that finds nothing new.

Assets made once at launch (\`BM_AssetsAtLaunch\`, same run: the synthesised
sounds and the sprites): $(printf '%.1f' "$assets_ms") ms.

### 2. A record set against a bare SQLite upsert

\`$store_cmd\`

Each on a fresh directory under \`${TMPDIR:-/tmp}\` ($tmpfs), both with WAL,
\`synchronous=NORMAL\`, the same table and a prepared
\`INSERT … ON CONFLICT(key) DO UPDATE\`; medians of 30 interleaved repetitions.

| | wall µs/set | CPU µs/set |
|---|---|---|
| \`SqliteStore::Set\` | $(printf '%.2f' "$store_real") | $(printf '%.2f' "$store_cpu") |
| bare upsert | $(printf '%.2f' "$bare_real") | $(printf '%.2f' "$bare_cpu") |
| ratio | **${store_ratio}×** | ${store_cpu_ratio}× |

Budget 1.2×: $(verdict "$store_ratio" 1.2) (wall time).

Opening a record whose score table holds many boards (\`BM_OpenWithBoards\`,
the record and its table opened and closed, medians of 3): linear when the
time per board stays put as the boards double.

| boards | wall ms | µs per board |
|---|---|---|
$boards_rows

### 3. Desktop start to first presented frame, and peak memory

Under \`xvfb-run -a -s "-screen 0 450x800x24"\` with \`SDL_AUDIODRIVER=dummy\`,
$runs runs of each, interleaved, after one warm-up run of each:

- \`$bin/startwatch build/release/popquiz --first-frame-exit --window 450x800 --data-dir D\`
  (D: a fresh copy of a record with a language picked, so the first frame is the main menu)
- \`$bin/startwatch $bin/minimal_sdl\` (450×800 window, the game's window and
  renderer flags, DejaVu Sans found by fontconfig and opened with SDL_ttf, one text)

\`startwatch\` times from just before its fork to the moment the child's
\`first-frame-ms\` line arrives, and reads the child's peak RSS from \`wait4\`.
The programs' own figure (since the kernel's start time of the process, in
10 ms clock ticks) is shown beside it.

| median of $runs | popquiz | minimal_sdl | ratio | budget |
|---|---|---|---|---|
| start to first frame, ms (startwatch) | $g_wall | $m_wall | **${time_ratio}×** | 1.3×: $(verdict "$time_ratio" 1.3) |
| start to first frame, ms (self-reported) | $g_self | $m_self | ${self_ratio}× | |
| peak RSS, KiB | $g_rss | $m_rss | **${rss_ratio}×** | 1.5×: $(verdict "$rss_ratio" 1.5) |

Where the game's start-up goes, \`$bin/startup_phases D\` (the steps of
\`popquiz --first-frame-exit\` in order, each timed; medians of $runs runs in the
same X server, so the steps need not add up exactly; its own first-frame-ms
median was $phases_total ms, the game's $g_self ms):

| step | ms |
|---|---|
${phase_rows}
### 4. Tap to feedback

\`$tap_cmd\` — a level run (English, level 1): \`engine.InjectTap\` at the centre
of an answer button, then \`engine.Frame\`; the frame's draw list is searched for
the button's rect drawn flat (no sprite) in the right-answer or wrong-answer
colour, after checking it was drawn idle (answer-button sprite) before the tap.

\`\`\`
$(cat "$out/tap.txt")
\`\`\`

The same is checked on every test run by \`tests/quiz/tap_feedback_test.cpp\`.

### 5. Idle cost: the game left open, against a bare loop

Each screen is measured from a fresh start, in turn with its bare loop
($idle_rounds rounds, after one second of warm-up for the desktop and two
for the browser); the ratio is the median of the pair-by-pair ratios.
Budget: 1.5× in each screen.

Desktop, under \`xvfb-run -a -s "-screen 0 450x800x24"\` with \`SDL_AUDIODRIVER=dummy\`
(Mesa's llvmpipe renders):
\`$idle_desktop_cmd\` (SCENE 0, 3, 4: the game's own loop and back-end, a
returning English player) against \`$idle_bare_cmd\` (the same window and
renderer flags; it clears, draws one text and presents at the display's rate).
The figure is the process's CPU over the $idle_seconds s, user and system, in clock
ticks (\`times()\`, 100 a second), all threads included.

| screen | game ticks | bare ticks | ratio | pairs | frames a second, game / bare |
|---|---|---|---|---|---|
${idle_rows}
Worst: $(printf '%.2f' "$idle_worst")× — $(verdict "$idle_worst" 1.5) (1.5×).

Browser: \`$idle_web_cmd\` — Debian's Chromium $(chromium --version 2>/dev/null | awk '{ print $2 }'),
headless, at 390×844 with a pixel ratio of 3 and touch; the game from a first
visit (English picked, then tapped to the screen) against a page whose
\`requestAnimationFrame\` loop clears a canvas of the same size and draws one
text. The figure is the main thread's TaskDuration over the $idle_seconds s, from the
DevTools protocol's \`Performance.getMetrics\`; ScriptDuration and the CPU of
all of Chromium's processes (\`SystemInfo.getProcessInfo\`) are shown beside
it, so work that only moved to another thread would show.

| screen | game ms | bare ms | ratio | pairs | script ms, game / bare | all processes ms, game / bare | frames a second, game / bare |
|---|---|---|---|---|---|---|---|
${web_rows}
Worst: $(printf '%.2f' "$web_worst")× — $(verdict "$web_worst" 1.5) (1.5×).

### 6. Browser first visit and first frame

\`$budget_cmd\` (the served site, gzip-compressed as the server sends it; cold
visits at the phone's size):

- first visit's download: $budget_bytes
- navigation to the first drawn frame, in each engine, over
$budget_frames
- verdict: $budget_verdict

### 7. Memory over a day of play

\`$session_cmd\` — the headless game with the simulated online clients, as
\`frame_bench\` builds it, and nobody reading the driver: a seeded player taps
a random button that can take a tap (never Quit or More games) every 20
frames for 24 hours of game time in 1/60 s frames. Each hour: the bytes
malloc has handed out (\`mallinfo2\`, arenas and mappings), the resident set,
and the buffers a session fills: debug-log lines and clip names waiting for
a reader, reports the game-services stand-in remembers, leaderboard rows,
scheduled calls.

$session_rows

Heap in use after 3 hours $heap_early KiB, after 24 hours $heap_late KiB.
The bounds themselves are checked on every test run by
\`tests/platform/recent_lines_test.cpp\` and \`tests/platform/sim_services_test.cpp\`.

### 8. A level run with gold reports in flight

\`$online_cmd\` — the headless level run of the English bank, a right answer
every 1.2 s of game time (each reports the balance), with the server's client
on libcurl and its account in SQLite, to a popquiz-server on loopback; against
the same run with a client nobody is signed in to. 15 rounds of 2400 frames,
alternating; medians over the rounds.

| | mean frame µs (wall) | mean frame µs (CPU) | median frame µs |
|---|---|---|---|
| without reports | $(awk '/^without/ { print $3 }' "$out/online.txt") | $(awk '/^without/ { print $5 }' "$out/online.txt") | $(awk '/^without/ { print $7 }' "$out/online.txt") |
| with reports in flight | $(awk '/^with / { print $3 }' "$out/online.txt") | $(awk '/^with / { print $5 }' "$out/online.txt") | $(awk '/^with / { print $7 }' "$out/online.txt") |
| ratio | $(awk '/^ratio/ { print $3 }' "$out/online.txt") | $(awk '/^ratio/ { print $5 }' "$out/online.txt") | **$(awk '/^ratio/ { print $7 }' "$out/online.txt")** |

Reports a round: $(awk '/^rounds/ { print $6 }' "$out/online.txt"), sent as $(awk '/^rounds/ { print $8 }' "$out/online.txt") requests; a report
costs the main thread $(awk '/^main-thread/ { print $2 }' "$out/online.txt") µs. Budget: the typical frame (median)
with reports in flight within 1.05× of one without.
<!-- bench:end -->
EOF
)

target=BENCHMARKS.md
if [ -f "$target" ] && grep -q '<!-- bench:begin' "$target" && grep -q '<!-- bench:end -->' "$target"; then
  BLOCK="$block" awk '
    /<!-- bench:begin/ { print ENVIRON["BLOCK"]; skip = 1; next }
    /<!-- bench:end -->/ { skip = 0; next }
    !skip' "$target" >"$out/BENCHMARKS.md"
else
  { printf '# Benchmarks\n\nRerun everything with `scripts/bench.sh`.\n\n'; printf '%s\n' "$block"; } >"$out/BENCHMARKS.md"
fi
mv "$out/BENCHMARKS.md" "$target"
echo "bench: results written to $target (raw output in $out/)"

echo "== the game-services server against Redis"
bench/server/run.sh

echo "== the hosted stack: nginx over TLS in front of three processes"
bench/host/run.sh
