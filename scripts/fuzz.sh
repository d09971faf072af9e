#!/usr/bin/env bash
# The long fuzz runs: every fuzzer for SECONDS each (default 600), keeping
# its corpus in build-fuzz/long/NAME between runs. The test command runs the
# same fuzzers for a short bounded time. The fuzzers are the ones the build
# made (build-fuzz/kembrik_NAME_fuzz), each with the seed folders its test
# uses, which the build lists in build-fuzz/fuzz/NAME.seeds.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

[ -f build-fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build build-fuzz --parallel --target kembrik_fuzzers
long=$PWD/build-fuzz/long
for fuzzer in build-fuzz/kembrik_*_fuzz; do
  name=${fuzzer#build-fuzz/kembrik_}
  name=${name%_fuzz}
  list=build-fuzz/fuzz/$name.seeds
  # A fuzzer the build no longer defines leaves its old binary behind.
  if [ ! -f "$list" ]; then
    echo "fuzz.sh: skipping $fuzzer, which the build no longer makes"
    continue
  fi
  corpus=$long/$name
  mkdir -p "$corpus"
  dirs=("$corpus")
  while IFS= read -r d; do
    [ -n "$d" ] && [ -d "$d" ] && dirs+=("$d")
  done <"$list"
  echo "fuzz.sh: $name for $seconds s"
  # A finding is written as crash-* into build-fuzz/long, outside the corpus.
  (cd "$long" && "$OLDPWD/$fuzzer" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -max_len=8192 -timeout=10 -print_final_stats=1 "${dirs[@]}")
done
echo "fuzz.sh: every fuzzer ran $seconds s without a finding"
