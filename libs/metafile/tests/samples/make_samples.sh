#!/usr/bin/env bash
# Regenerates the sample EMFs and WMFs from their SVG drawings with Inkscape 1.2 (the
# Debian 12 package `inkscape`). Run once by hand; the EMFs and WMFs are kept
# beside the drawings and Inkscape is not needed to build or test.
# usage: libs/metafile/tests/samples/make_samples.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for drawing in chart text image; do
  inkscape "$here/$drawing.svg" --export-type=emf --export-filename="$here/$drawing.emf"
  inkscape "$here/$drawing.svg" --export-type=wmf --export-filename="$here/$drawing.wmf"
done
ls -l "$here"/*.emf "$here"/*.wmf
