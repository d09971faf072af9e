#!/usr/bin/env bash
# The long fuzz runs: every fuzzer for SECONDS each (default 600), keeping
# its corpus in build-fuzz/long/NAME between runs. The test command runs the
# same fuzzers for a short bounded time.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

[ -f build-fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build build-fuzz --parallel --target kembrik_fuzzers
seeds=build-fuzz/fuzz/text_seeds
for name in bmp high_scores settings input_script replay verify; do
  corpus=build-fuzz/long/$name
  mkdir -p "$corpus"
  case $name in
    bmp) extra=(build-fuzz/fuzz/bmp_seeds build/run) ;;
    replay | verify) extra=(build-fuzz/fuzz/replay_seeds) ;;
    *) extra=("$seeds/$name") ;;
  esac
  dirs=("$corpus")
  for d in "${extra[@]}"; do [ -d "$d" ] && dirs+=("$d"); done
  echo "fuzz.sh: $name for $seconds s"
  # A finding is written as crash-* into build-fuzz/long, outside the corpus.
  (cd build-fuzz/long && "$OLDPWD/build-fuzz/kembrik_${name}_fuzz" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -max_len=8192 -timeout=10 -print_final_stats=1 \
    "${dirs[@]/#/$OLDPWD/}")
done
echo "fuzz.sh: every fuzzer ran $seconds s without a finding"
