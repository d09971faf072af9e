#!/usr/bin/env bash
# Installs what is missing, configures and builds (the game, the tools, the
# generated art and sounds in build/run and build/waves). Quick when nothing
# changed. Usage: scripts/setup.sh [preset]   (default: default)
#
# The Windows presets (win32, win64) also install the mingw-w64 cross
# compilers and Wine (32-bit Wine needs the i386 architecture, which is added
# when absent), and build the host build first: the generators run there, and
# the cross builds take its art and generated sources. The web preset likewise
# installs emscripten and chromium, builds the host build, then build-web/.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}

packages=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick sox strace
  desktop-file-utils appstream dpkg-dev lintian openbox
  clang libclang-rt-14-dev
  # The board server (kembrik-board) and its tests: HTTP, JSON, the two
  # databases, the ticket signatures, and wrk for its benchmark.
  libboost1.81-dev nlohmann-json3-dev libsqlite3-dev libpq-dev postgresql libssl-dev wrk
  # kembrik --submit and the start tickets: the board's HTTP client.
  libcurl4-openssl-dev
)
windows=false
web=false
case "$preset" in
  win32 | win64) windows=true ;;
  web) web=true ;;
esac
if $windows; then
  # The win32 thread model: the game starts no threads, and its executables
  # then need no threading DLL.
  packages+=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 wine wine32 wine64 zip)
fi

if $web; then
  # The page: emscripten (its acorn module for the JavaScript optimiser) and,
  # for its tests, chromium.
  packages+=(emscripten node-acorn chromium)
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
updated=false
if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture for 32-bit Wine"
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  updated=true
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $updated || $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build() {
  local dir=build
  [ "$1" = default ] || dir=build-$1
  if [ ! -f "$dir/build.ninja" ]; then
    cmake --preset "$1" >/dev/null
  fi
  cmake --build "$dir" --parallel
}
if $windows || $web; then
  build default
fi
# Debian's emscripten finds its JavaScript modules in Debian's node folder.
$web && export NODE_PATH=/usr/share/nodejs
build "$preset"
