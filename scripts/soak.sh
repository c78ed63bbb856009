#!/usr/bin/env bash
# A soak, not a test: rounds of chord and sequence under Xvfb while the
# configuration is edited by hand every 200 ms (by rename and in place).
#   scripts/soak.sh [ROUNDS]     (2000 by default)
# TAVELIN_SOAK_EDIT_EVERY=0.5 spaces the edits wider, so that the 0.3 s
# quiet the watcher waits for comes between them and each edit is reloaded.
# Prints the rounds, the edits and resident memory at start and end; fails
# when Tavelin ended, an edit was lost or memory grew by more than 10 %.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tavelin tavelin_e2e_hold_chord
TAVELIN_SOAK_ROUNDS=${1:-2000} exec bash e2e/run.sh soak build/app/tavelin build/e2e/tavelin_e2e_hold_chord
