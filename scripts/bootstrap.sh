#!/usr/bin/env bash
# Installs every Debian package Gridlock needs to build, test and run.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # the art generators (tools/skins, tools/ui-art) and their checks
  python3
  # one source format for the whole tree (scripts/format; a test checks it)
  clang-format
  # libraries
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libharfbuzz-dev
  libsqlite3-dev libsimdjson-dev libpugixml-dev libglm-dev libfontconfig-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # interface fonts: bold display, condensed, rounded, and a CJK fallback
  fonts-league-spartan fonts-roboto-unhinted fonts-dejavu-core fonts-dejavu-extra
  fonts-comfortaa fonts-wqy-microhei
  # opening web addresses from the settings screen
  xdg-utils
  # a virtual display for window tests on machines without one
  xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fc-cache -f >/dev/null 2>&1 || true
echo "bootstrap: done"
