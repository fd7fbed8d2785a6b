#!/usr/bin/env bash
# Converts the bundled sample deck into a fresh output folder and says where.
set -euo pipefail
ordune="$1"; deck="$2"; out="$3"
rm -rf "$out"
if "$ordune" "$deck" "$out"; then
  echo "demo: converted $deck into $(cd "$out" && pwd)"
  ls "$out"
else
  status=$?
  echo "demo: ordune exited with $status" >&2
  exit "$status"
fi
