#!/usr/bin/env bash
# Packs the Windows game for players: one zip per target, each holding a
# kembrik/ folder with kembrik.exe (statically linked: it needs no DLL beyond
# Windows' own), the pictures it reads from the folder it is started in, the
# verifier kembrik-sim.exe (which checks a recorded high score) and a short
# README.txt. A player unpacks the zip and opens kembrik.exe in that folder;
# the game keeps hiscores.dat there and its sound switch in the registry.
#
#   scripts/package-windows.sh [win32|win64]...   (default: both)
#   -> build-win32/kembrik-win32.zip, build-win64/kembrik-win64.zip
#
# Builds what is missing first (scripts/setup.sh, which installs the cross
# compilers and zip when they are absent).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(win32 win64)

for target in "${targets[@]}"; do
  case "$target" in
    win32 | win64) ;;
    *) echo "package-windows: unknown target '$target' (win32 or win64)" >&2; exit 2 ;;
  esac
  scripts/setup.sh "$target"
  build="build-$target"
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  mkdir "$stage/kembrik"
  # Without the debugging symbols, which only a developer's build needs.
  triple=i686-w64-mingw32
  [ "$target" = win32 ] || triple=x86_64-w64-mingw32
  for exe in kembrik.exe kembrik-sim.exe; do
    "$triple-strip" -o "$stage/kembrik/$exe" "$build/$exe"
  done
  # With Windows' line ends, for Notepad.
  sed 's/$/\r/' packaging/windows/README.txt > "$stage/kembrik/README.txt"
  # The pictures only: runs in the folder may have left a high-score table there.
  cp "$build"/run/*.bmp "$stage/kembrik/"
  zip_path="$PWD/$build/kembrik-$target.zip"
  rm -f "$zip_path"
  # -X: no system-specific extra fields, so the zip is the same from any unpacker's view.
  (cd "$stage" && zip -q -X -r "$zip_path" kembrik)
  rm -rf "$stage"
  trap - EXIT
  echo "package-windows: $zip_path"
done
