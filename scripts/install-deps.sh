#!/usr/bin/env bash
# Installs, only when missing, every Debian package that building, testing,
# fuzzing, benchmarking and the demo need. Idempotent; runs apt-get update only
# when something is missing; works as root or through sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries
  zlib1g-dev libdeflate-dev libcairo2-dev libharfbuzz-dev libicu-dev
  libspng-dev libjpeg62-turbo-dev libgif-dev libtiff-dev libwebp-dev
  nlohmann-json3-dev
  # fixture generation (fonts) and test fonts
  python3 python3-fonttools
  fonts-crosextra-carlito fonts-crosextra-caladea fonts-liberation2
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
