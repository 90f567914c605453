#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the benchmark scripts: puts one script's block of results into
# BENCHMARKS.md between its own markers, or at the end the first time, so
# each script rewrites only what it measured.
# Usage: write_block NAME BLOCK SCRATCHDIR
write_block() {
  local name=$1 block=$2 scratch=$3 target=BENCHMARKS.md
  if grep -q "<!-- bench-$name:begin" "$target" && grep -q "<!-- bench-$name:end -->" "$target"; then
    BLOCK="$block" NAME="$name" awk '
      index($0, "<!-- bench-" ENVIRON["NAME"] ":begin") { print ENVIRON["BLOCK"]; skip = 1; next }
      index($0, "<!-- bench-" ENVIRON["NAME"] ":end -->") { skip = 0; next }
      !skip' "$target" >"$scratch/BENCHMARKS.md"
  else
    { cat "$target"; printf '\n%s\n' "$block"; } >"$scratch/BENCHMARKS.md"
  fi
  mv "$scratch/BENCHMARKS.md" "$target"
}
