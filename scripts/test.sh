#!/usr/bin/env bash
# Sets everything up and runs every test: unit, scenario and desktop tests on
# the normal build, the page in headless Chromium, the Windows cross builds
# under Wine, then unit and scenario
# tests again on a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# then every fuzzer for a bounded time; the long fuzz runs are scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# A run from a fresh clone writes about 8 GB, most of it the Wine prefixes of
# the Windows tests; a disk that fills half way fails in the linker with
# "No space left on device", so say it first.
free_kb=$(df -Pk . | awk 'NR == 2 { print $4 }')
if [ "${free_kb:-0}" -lt $((10 * 1024 * 1024)) ]; then
  echo "test.sh: only $((free_kb / 1024 / 1024)) GB free here; a run from a fresh clone writes about 8 GB" >&2
fi

scripts/setup.sh default
# Unit, scenario and board tests (the board server on SQLite and on a
# PostgreSQL of its own) and the rest of the normal build's.
(cd build && ctest --output-on-failure -j "$jobs" -LE 'windows|web|desktop')
# The desktop tests play a real window in real time and read it through
# screenshots; run beside every other test on a busy machine, a window can be
# starved of frames between two screenshots, so they get the machine to
# themselves, a few at a time.
(cd build && ctest --output-on-failure -j "$(( jobs < 4 ? jobs : 4 ))" -L desktop)

# The page in headless Chromium: its pixels and trace against the Linux runner.
scripts/setup.sh web
(cd build && ctest --output-on-failure -L web)

# The Windows builds under Wine: their traces against the Linux runner's, and
# the software canvas's lines against GDI's.
scripts/setup.sh win32
scripts/setup.sh win64
# The players' zips: the window tests play the game unpacked from them.
scripts/package-windows.sh win32 win64
(cd build && ctest --output-on-failure -L windows)

scripts/setup.sh asan
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -L 'unit|scenario')

[ -f build-fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build build-fuzz --parallel --target kembrik_fuzzers
(cd build-fuzz && ctest --output-on-failure -j "$jobs" -L fuzz)
echo "test.sh: all test suites passed"
