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
  extensions=""
  [ "$name" = fuzz_emf ] && extensions=".emf .wmf"
  [ "$name" = fuzz_wmf ] && extensions=".wmf"
  if [ -n "$extensions" ] && [ -f "$here/../../shared/corpus/INDEX.tsv" ]; then
    # The metafile pictures embedded in the corpus decks join the working corpus.
    python3 - "$here/../../shared/corpus" "$corpus" $extensions <<'PY'
import hashlib, os, sys, zipfile
root, out, extensions = sys.argv[1], sys.argv[2], tuple(sys.argv[3:])
for line in open(os.path.join(root, "INDEX.tsv"), encoding="utf-8").read().splitlines()[1:]:
    try:
        deck = zipfile.ZipFile(os.path.join(root, line.split("\t")[0]))
    except Exception:
        continue
    for entry in deck.namelist():
        if not entry.lower().endswith(extensions):
            continue
        try:
            data = deck.read(entry)
        except Exception:
            continue
        with open(os.path.join(out, "deck-" + hashlib.sha1(data).hexdigest()), "wb") as f:
            f.write(data)
PY
  fi
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=10 \
        -print_final_stats=1 "$corpus" "${seeds[@]}" > "$build/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (see $build/$name.log)"
    status=1
  fi
  grep -E "stat::number_of_executed_units|Done" "$build/$name.log" | tail -2 || true
done
exit $status
