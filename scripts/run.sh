#!/usr/bin/env bash
# Builds the suite and runs its main job: the CAM program without windows
# posts a program into its NC file (ombrix-batch). With no arguments the
# example program bracket.cnc is copied into the current folder (when it is
# not there yet) and posted with the standard milling post-processor; other
# arguments go to ombrix-batch as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALY_BUILD_DIR:-$root/build}
TESSALY_BUILD_DIR=$build "$root/scripts/build.sh" -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCH=OFF
if [ $# -eq 0 ]; then
  [ -e bracket.cnc ] || cp "$build/ombrix-examples/bracket.cnc" bracket.cnc
  set -- --post "$build/definitions/m_standard" bracket.cnc
fi
nc=$("$build/apps/ombrix-batch/ombrix-batch" "$@")
echo "NC program written to $nc:"
cat "$nc"
