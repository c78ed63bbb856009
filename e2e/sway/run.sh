#!/usr/bin/env bash
# One end-to-end scenario on a private headless sway:
#   e2e/sway/run.sh SCENARIO path/to/tavelin
# Keys are typed with wtype, windows read back from sway's tree with jq.
# Every wait polls with a deadline; nothing sleeps a fixed time to wait.
set -euo pipefail
scenario=$1 tavelin_built=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"
trap stop_session EXIT
start_session

# The program under test, readable by the desktop's user wherever it was built.
install -m 755 "$tavelin_built" "$work/bin/tavelin"
config=$work/config/tavelin/config.json
log=$work/state/tavelin/tavelin.log

write_config() {  # SEQUENCES GLOBAL_KEYS
  install_config "$config" "$1" "$2"
  chown -R "$owner" "$work/config"
}
# A sequence (or global key) whose command appends a line to a file.
counting() { echo "\"action\": {\"kind\": \"command\", \"command\": \"echo fired >> $work/home/$1\"}"; }
lines_in() { [[ -f $1 ]] && wc -l <"$1" || echo 0; }
has_lines() { (($(lines_in "$1") >= $2)); }

tree() { swaymsg_ -t get_tree; }
# The typing window: this process's, in the scratchpad or out of it.
typing_window() { tree | jq -e '[.. | objects | select(.app_id? == "org.tavelin.Tavelin" and .name == "Tavelin")] | .[0]'; }
typing_window_stowed() { tree | jq -e '.. | objects | select(.name? == "__i3_scratch") | .. | objects | select(.app_id? == "org.tavelin.Tavelin")'; }
typing_window_shown() { typing_window | jq -e 'select(.visible and .focused)'; }
typing_window_gone() { ! typing_window_shown; }
focused_is() { tree | jq -e --arg id "$1" '.. | objects | select(.focused? == true and ((.app_id? // .window_properties?.instance?) == $id))'; }

start_tavelin() {
  start_client tavelin "$work/bin/tavelin"
  tavelin_pid=${pids[-1]}
  wait_for "the hot keys" 20 grep -q "hotkeys " "$log"
  wait_for "the typing window in the scratchpad" 20 typing_window_stowed
}

type_keys() { on_desktop wtype -s 100 "$@"; }
chord() { type_keys -M alt -k space -m alt "$@"; }

start_foot() {  # APP_ID
  # cat, not the user's shell: the test user has none to log in with
  start_client "foot-$1" foot --app-id "$1" cat
  wait_for "foot $1" 10 focused_is "$1"
}
start_xterm() {  # INSTANCE
  wait_for "XWayland's display" 10 xdisplay
  start_client "xterm-$1" env DISPLAY="$(xdisplay)" xterm -name "$1" -e cat
  wait_for "xterm $1" 20 focused_is "$1"
}

rect_of() { tree | jq -c --arg id "$1" '[.. | objects | select((.app_id? // .window_properties?.instance?) == $id)][0].rect'; }
# On the left half of the 1440×900 output, within a character cell, at the
# height it had (see place).
on_left_half() {
  local r; r=$(rect_of "$1")
  jq -e '.x == 0 and .y == 400 and (.width - 720 | fabs) <= 20 and (.height - 300 | fabs) <= 20' <<<"$r"
}

quit_tavelin() {
  kill -TERM "$tavelin_pid"
  wait "$tavelin_pid" 2>/dev/null || true
}

# --- scenarios ---------------------------------------------------------------

sway_chord_shows_typing_window() {
  write_config "" ""
  start_foot front
  start_tavelin
  chord
  wait_for "the typing window" 10 typing_window_shown
  type_keys -k Escape
  wait_for "the typing window to go" 10 typing_window_gone
  wait_for "the focus back on foot" 10 focused_is front
  chord
  wait_for "the typing window again" 10 typing_window_shown
}

sway_type_ahead_fires() {
  write_config "{\"id\": \"s1\", \"keys\": \"zq\", \"description\": \"Count\", $(counting fired.txt)}" ""
  start_foot front
  start_tavelin
  for round in $(seq 20); do
    chord -k z -k q
    wait_for "round $round to fire" 10 has_lines "$work/home/fired.txt" "$round"
    wait_for "the focus back on foot after round $round" 10 focused_is front
  done
  (($(lines_in "$work/home/fired.txt") == 20)) || fail "fired $(lines_in "$work/home/fired.txt") times in 20 rounds"
}

# A window floating at a known place off the left half: a window already
# there would be given the next width of the cycle instead.
place() {  # CRITERIA
  swaymsg_ "[$1] floating enable, resize set 400 300, move absolute position 800 400" >/dev/null
}
sway_wh_moves_windows() {
  write_config '{"id": "s2", "keys": "wh", "description": "Window: Move Left", "action": {"kind": "window", "action": "moveLeft"}}' ""
  start_tavelin
  start_xterm leftx
  place instance=leftx
  chord -k w -k h
  wait_for "the xterm on the left half (at $(rect_of leftx))" 10 on_left_half leftx
  # Move Left again would go on to two thirds: a fresh start begins at half.
  quit_tavelin
  start_tavelin
  start_foot leftfoot
  place app_id=leftfoot
  chord -k w -k h
  wait_for "foot on the left half (at $(rect_of leftfoot))" 10 on_left_half leftfoot
}

sway_global_key_fires() {
  write_config "" "{\"id\": \"g1\", \"key_code\": 5, \"modifiers\": 6144, \"description\": \"Count\", $(counting global.txt)}"
  start_foot front
  start_tavelin
  type_keys -M ctrl -M alt -k g -m alt -m ctrl
  wait_for "the global key" 10 has_lines "$work/home/global.txt" 1
  typing_window_gone || fail "a global key showed the typing window"
}

# Sway drops bindings added at run time when it reloads; Tavelin adds them
# again on hearing of the reload. The chord is tried until it is back.
chord_comes_back() {
  chord
  local deadline=$(($(date +%s%N) + 1000000000))
  until typing_window_shown >/dev/null 2>&1; do
    (($(date +%s%N) < deadline)) || return 1
    sleep 0.01
  done
}
sway_reload_keeps_chord() {
  write_config "" ""
  start_foot front
  start_tavelin
  swaymsg_ reload >/dev/null
  wait_for "the chord after the reload" 20 chord_comes_back
}

sway_quit_removes_bindings() {
  write_config "" "{\"id\": \"g1\", \"key_code\": 5, \"modifiers\": 6144, \"description\": \"Count\", $(counting global.txt)}"
  start_tavelin
  quit_tavelin
  [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "the log does not end with the stop line"
  # Sway refuses to take back a binding it does not have.
  for chord in Mod1+space Ctrl+Mod1+g; do
    if swaymsg_ "unbindsym $chord" >/dev/null 2>&1; then fail "$chord was still bound after quitting"; fi
  done
}

"$scenario"
