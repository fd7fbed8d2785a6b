#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a bounded time each.
# usage: fuzz/run.sh <build dir> <seconds per target>
set -euo pipefail
build="$1"; seconds="$2"
here="$(cd "$(dirname "$0")" && pwd)"
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$here/corpus-$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
        -print_final_stats=1 "$corpus" "${seeds[@]}" > "$build/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (see $build/$name.log)"
    status=1
  fi
  grep -E "stat::number_of_executed_units|Done" "$build/$name.log" | tail -2 || true
done
exit $status
