#!/usr/bin/env bash
# The long bot soak: many whole games, each with its own clock, checked for
# faults, determinism and that every power gets set off. The test command plays
# a short form of the same test; this one takes about 20 minutes on two cores
# with the sanitizer build.
# Usage: scripts/soak.sh [preset [games [frames]]]   (default: asan 50 30000)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-asan}
runs=${2:-50}
frames=${3:-30000}
for n in "$runs" "$frames"; do
  if ! [[ $n =~ ^[1-9][0-9]{0,6}$ ]]; then
    echo "soak.sh: '$n' is not a positive count (usage: scripts/soak.sh [preset [games [frames]]])" >&2
    exit 2
  fi
done

scripts/setup.sh "$preset"
dir=build
[ "$preset" = default ] || dir=build-$preset

export KEMBRIK_SIM=$dir/kembrik-sim KEMBRIK_RUN_DIR=$dir/run
export KEMBRIK_SOAK_RUNS=$runs KEMBRIK_SOAK_FRAMES=$frames
export PYTHONPATH=tests/support PYTHONDONTWRITEBYTECODE=1
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
python3 tests/scenario/test_bot_soak.py -v
echo "soak.sh: $runs games of $frames frames passed ($preset build)"
