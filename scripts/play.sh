#!/usr/bin/env bash
# Sets everything up, then starts the game in its run folder (build/run), where
# it finds its art and keeps hiscores.dat.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build/run
exec ../kembrik "$@"
