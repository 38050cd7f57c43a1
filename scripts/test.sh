#!/usr/bin/env bash
# Builds everything and runs every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DTESSALY_BUILD_TESTS=ON -DTESSALY_BUILD_BENCH=ON
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
