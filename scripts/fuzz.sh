#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the sanitizers into
# ./build-fuzz (or $TESSALY_FUZZ_BUILD_DIR) and runs one target, or each in
# turn, for the given seconds (default 60) from its seeds.
#   scripts/fuzz.sh [target] [seconds]     e.g. scripts/fuzz.sh cldata 600
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_FUZZ_BUILD_DIR:-$root/build-fuzz}
only=${1:-}
seconds=${2:-60}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed for libFuzzer" >&2; exit 1; }
"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSALY_BUILD_FUZZERS=ON -DTESSALY_BUILD_TESTS=ON -DTESSALY_BUILD_BENCH=OFF
targets=$(cd "$build" && ctest -N -L fuzz | sed -n 's/^ *Test *#[0-9]*: fuzz_\([a-z]*\)$/\1/p' | grep -v '^seeds$')
cmake --build "$build" -j "$(nproc)" --target fuzz_seeds $(printf 'fuzz_%s ' $targets)
data=$build/fuzz/data
"$build/fuzz/fuzz_seeds" "$data"
for t in $targets; do
  [ -z "$only" ] || [ "$only" = "$t" ] || continue
  corpus=$build/fuzz/corpus/$t
  mkdir -p "$corpus" "$build/fuzz/findings/$t"
  echo "== fuzz_$t for ${seconds}s"
  (cd "$build/fuzz/findings/$t" &&
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      "$corpus" "$data/seeds/$t" "$data/crashes/$t")
done
