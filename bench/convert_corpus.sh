#!/usr/bin/env bash
# Converts every .pptx under a folder with ordune and prints, per deck, the
# slides written, wall time, time per slide and peak resident memory, then
# their totals (peak memory: the largest of any deck).
# usage: bench/convert_corpus.sh <ordune binary> <folder>
set -euo pipefail
ordune="$1"; folder="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-60s %6s %9s %10s %9s %s\n' deck slides wall_s ms/slide peak_MiB exit
total_slides=0; total_wall=0; max_peak=0; decks=0; failed=0
while IFS= read -r -d '' deck; do
  out="$work/out"; rm -rf "$out"
  status=0
  /usr/bin/time -f '%e %M' -o "$work/time" "$ordune" "$deck" "$out" >"$work/stdout" 2>"$work/stderr" || status=$?
  read -r wall peak_kib < <(tail -n 1 "$work/time")
  slides=$(find "$out" -maxdepth 1 -name 'slide_*.png' 2>/dev/null | wc -l)
  per_slide=$(awk -v w="$wall" -v s="$slides" 'BEGIN { if (s > 0) printf "%.1f", 1000 * w / s; else print "-" }')
  peak_mib=$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')
  printf '%-60s %6d %9.2f %10s %9s %d %s\n' "${deck#"$folder"/}" "$slides" "$wall" "$per_slide" "$peak_mib" "$status" \
    "$( [ "$status" -ne 0 ] && head -c 80 "$work/stderr" | tr '\n' ' ' )"
  decks=$((decks + 1)); [ "$status" -eq 0 ] || failed=$((failed + 1))
  total_slides=$((total_slides + slides))
  total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { print a + b }')
  max_peak=$(awk -v a="$max_peak" -v b="$peak_kib" 'BEGIN { print (b > a) ? b : a }')
done < <(find "$folder" -type f -iname '*.pptx' -print0 | sort -z)

awk -v d="$decks" -v f="$failed" -v s="$total_slides" -v w="$total_wall" -v p="$max_peak" 'BEGIN {
  printf "total: %d decks (%d failed), %d slides, %.2f s wall, %s ms/slide, peak %.1f MiB\n",
    d, f, s, w, (s > 0) ? sprintf("%.1f", 1000 * w / s) : "-", p / 1024 }'
