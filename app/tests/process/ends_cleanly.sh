#!/usr/bin/env bash
# The whole program under the sanitizers: started on a private X display,
# its typing and settings windows shown, then ended by TERM. It must leave
# through main's return with status 0, every object destroyed in order, and
# no report from AddressSanitizer, LeakSanitizer or UBSan.
#   ends_cleanly.sh path/to/tavelin
set -euo pipefail
tavelin=$1
work=$(mktemp -d /tmp/tavelin-exit-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "ends_cleanly: $*" >&2; sed 's/^/  out: /' "$work/out" >&2 || true; exit 1; }
wait_for() {
  local what=$1 deadline=$(($(date +%s) + $2)); shift 2
  until "$@" >/dev/null 2>&1; do
    (($(date +%s) < deadline)) || fail "timed out waiting for $what"
    sleep 0.05
  done
}

mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 number <&"$display_fd" || fail "Xvfb did not start"

env=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
  XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  XDG_STATE_HOME="$work/home/.local/state" XDG_DATA_DIRS="$work/home/share"
  XDG_CONFIG_DIRS="$work/home/etc" DISPLAY=":$number" LANG=C.UTF-8
  ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}")
log=$work/home/.local/state/tavelin/tavelin.log

"${env[@]}" "$tavelin" >"$work/out" 2>&1 &
tavelin_pid=$!
pids+=($tavelin_pid)
wait_for "the hot keys" 60 grep -q "hotkeys " "$log"
shown() { DISPLAY=":$number" xdotool search --onlyvisible --name "$1"; }
"${env[@]}" "$tavelin" --show >>"$work/out" 2>&1 || fail "--show was refused"
wait_for "the typing window" 30 shown '^Tavelin$'
"${env[@]}" "$tavelin" --settings >>"$work/out" 2>&1 || fail "--settings was refused"
wait_for "the settings window" 30 shown '^Tavelin Settings$'

kill -TERM "$tavelin_pid"
status=0
wait "$tavelin_pid" || status=$?
((status == 0)) || fail "ended with status $status"
[[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "the log does not end with the stop line"
! grep -qE "Sanitizer|runtime error" "$work/out" || fail "the sanitizers reported a fault"
echo "ended through main with status 0 and no sanitizer report"
