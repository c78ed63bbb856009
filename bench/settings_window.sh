#!/usr/bin/env bash
# How long the settings window takes to come up and what it costs in memory,
# on a private Xvfb display with openbox and a temporary HOME:
#   bash bench/settings_window.sh [build folder]
# Not a test: it prints figures for the record.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
exec bash "$here/e2e/run.sh" measure_settings "$build/app/tavelin" "$build/e2e/tavelin_e2e_hold_chord"
