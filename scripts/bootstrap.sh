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
  # the browser build: the compiler, Debian's sources of its libraries (scripts/build-web-libs
  # unpacks them and SQLite's generator needs tclsh), the font subsetter, the Ogg encoder of
  # its sounds, and a headless browser for its test
  emscripten dpkg-dev tcl python3-fonttools vorbis-tools chromium
)

# Node packages of the browser test, kept per machine (not in the work tree).
NODE_PACKAGES=(playwright-core@1.57.0)
NODE_PREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/gridlock/node"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# apt-get source needs a deb-src entry: the same archives as the binary packages.
need_update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    echo "bootstrap: adding a deb-src entry for the browser build's library sources"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/gridlock-deb-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/gridlock-deb-src.list >/dev/null
  fi
  need_update=1
fi

node_packages() {
  local missing_node=()
  for p in "${NODE_PACKAGES[@]}"; do
    local name="${p%@*}" version="${p##*@}"
    if ! grep -qs "\"version\": \"$version\"" "$NODE_PREFIX/node_modules/$name/package.json"; then
      missing_node+=("$p")
    fi
  done
  if [ ${#missing_node[@]} -gt 0 ]; then
    echo "bootstrap: installing node packages ${missing_node[*]} into $NODE_PREFIX"
    mkdir -p "$NODE_PREFIX"
    npm install --silent --no-audit --no-fund --prefix "$NODE_PREFIX" "${missing_node[@]}"
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  if [ "$need_update" -eq 1 ]; then
    $SUDO apt-get update -qq
  fi
  node_packages
  echo "bootstrap: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fc-cache -f >/dev/null 2>&1 || true
node_packages
echo "bootstrap: done"
