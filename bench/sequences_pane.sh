#!/usr/bin/env bash
# How quickly the Sequences pane shows ten thousand sequences, and one more:
#   bash bench/sequences_pane.sh [build folder] [count]
# Needs a build configured with -DTAVELIN_BENCH=ON. Not a test: it prints
# figures for the record.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target sequences_pane_bench >/dev/null
QT_QPA_PLATFORM=offscreen exec "$build/bench/sequences_pane_bench" "${2:-10000}"
