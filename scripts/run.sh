#!/usr/bin/env bash
# Builds the suite and runs its main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_BUILD_DIR:-$root/build}
TESSALY_BUILD_DIR=$build "$root/scripts/build.sh" -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCH=OFF
exec "$build/examples/tessaly-example" "$@"
