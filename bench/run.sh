#!/usr/bin/env bash
# Runs every benchmark executable of a build folder.
# usage: bench/run.sh <build dir>
set -euo pipefail
build="$1"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
