#!/usr/bin/env bash
# One end-to-end scenario on a private X display:
#   e2e/run.sh SCENARIO path/to/tavelin path/to/tavelin_e2e_hold_chord
# Every wait polls with a deadline; nothing sleeps a fixed time to wait.
set -euo pipefail
scenario=$1 tavelin=$2 hold_chord=$3

# wait_for, openbox_config, install_config, stop_started
source "$(dirname "$0")/helpers.sh"

work=$(mktemp -d /tmp/tavelin-e2e-XXXXXX)
pids=()
cleanup() { stop_started; }  # the name scenarios chain their own traps to
trap cleanup EXIT

fail() { echo "e2e $scenario: $*" >&2; [[ -f ${log:-} ]] && sed 's/^/  log: /' "$log" >&2; [[ -s $work/tavelin.out ]] && sed 's/^/  out: /' "$work/tavelin.out" >&2; exit 1; }

# --- the desktop -------------------------------------------------------------
openbox_config "$work/openbox/rc.xml"

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# One try at Xvfb with openbox on it; on failure both are gone again. The
# display number is drawn at random, not the lowest free one, so that a test
# never takes the number of a neighbour's server that is still going away;
# Xvfb writes it to the pipe once it listens, and exits when it is in use.
# -noreset: by default the server resets when its last client leaves, and a
# poll that connects before openbox does would make openbox's own connection
# fail in that reset.
try_desktop() {
  local number= fifo=$work/display
  rm -f "$fifo" && mkfifo "$fifo"
  exec 3<>"$fifo"
  Xvfb ":$((1000 + RANDOM % 30000))" -displayfd 3 -screen 0 1440x900x24 -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    read -r -t 0.05 number <&3 && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
  done
  exec 3>&-
  if [[ -n $number ]]; then
    export DISPLAY=":$number"
    openbox --config-file "$work/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 1000); do
      wm_running && return 0
      kill -0 "$openbox_pid" 2>/dev/null || break
      sleep 0.01
    done
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  return 1
}

# Servers and window managers started side by side by parallel tests now and
# then fail to come up: start over a few times before giving up.
desktop=
for _ in 1 2 3; do
  try_desktop && { desktop=up; break; }
done
[[ -n $desktop ]] || fail "no desktop: Xvfb said $(tail -n 2 "$work/xvfb.log"); openbox said $(tail -n 2 "$work/openbox.log" 2>/dev/null)"
pids+=("$xvfb_pid" "$openbox_pid")

export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
config_dir="$HOME/.config/tavelin"
config="$config_dir/config.json"
log="$HOME/.local/state/tavelin/tavelin.log"
guard_dir="$XDG_RUNTIME_DIR/tavelin"  # the lock and the socket of the running copy

# --- helpers -----------------------------------------------------------------
# A configuration: the sequences a scenario types, and one global key given as
# key code, modifier mask and command.
write_config() {
  local key_code=$1 modifiers=$2 command=$3
  install_config "$config" \
    '{"id": "s1", "keys": "qq", "description": "Toggle recent apps", "action": {"kind": "app", "action": {"kind": "toggle"}}},
    {"id": "s2", "keys": "wh", "description": "Window: Move Left", "action": {"kind": "window", "action": "moveLeft"}},
    {"id": "s3", "keys": "wn", "description": "Window: Move to Next Display", "action": {"kind": "window", "action": "moveToNextDisplay"}}' \
    "{\"id\": \"g1\", \"key_code\": $key_code, \"modifiers\": $modifiers, \"description\": \"Write a file\", \"action\": {\"kind\": \"command\", \"command\": \"$command\"}}"
}

start_xterm() {  # NAME X: an xterm whose instance name is NAME; prints its window id
  xterm -name "$1" -geometry 80x24+"$2"+200 >/dev/null 2>&1 &
  pids+=($!)
  wait_for "xterm $1" 10 xdotool search --onlyvisible --classname "$1"
  xdotool search --onlyvisible --classname "$1" | head -n 1
}

start_tavelin() {
  "$tavelin" >"$work/tavelin.out" 2>&1 &
  tavelin_pid=$!
  pids+=($tavelin_pid)
  wait_for "the hot keys" 20 grep -q "hotkeys " "$log"
}

is_active() { [[ $(xdotool getactivewindow) == "$1" ]]; }
activate() { xdotool windowactivate --sync "$1"; wait_for "window $1 active" 5 is_active "$1"; }
tavelin_window_shown() { xdotool search --onlyvisible --name '^Tavelin$'; }
settings_window_shown() { xdotool search --onlyvisible --name '^Tavelin Settings$'; }
typing_window_gone() { ! tavelin_window_shown; }
settings_window_gone() { ! settings_window_shown; }
settings_window_active() { is_active "$(settings_window_shown | head -n 1)"; }
show_window() {
  xdotool key alt+space
  wait_for "the typing window" 5 tavelin_window_shown
}
# Ctrl+, in the shown typing window: the settings come up with the keys and
# the typing window goes.
settings_by_ctrl_comma() {
  xdotool key ctrl+comma
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the typing window to go" 5 typing_window_gone
  wait_for "the settings window to have the keys" 5 settings_window_active
}
# Client geometry as "x y width height", absolute.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
# within VALUE LOW HIGH
within() { (($1 >= $2 && $1 <= $3)); }
left_half_after_wh() {  # WINDOW LOW-WIDTH HIGH-WIDTH
  read -r x _ w _ < <(geometry "$1")
  within "$x" 0 4 && within "$w" "$2" "$3"
}

# --- scenarios ---------------------------------------------------------------
chord_and_window_moves() {
  write_config 17 6144 "true"
  local term; term=$(start_xterm termA 300)
  start_tavelin
  activate "$term"
  show_window
  xdotool type --delay 30 wh
  # Half of 1440, less the frame's border and xterm's character cell.
  wait_for "the left half" 5 left_half_after_wh "$term" 700 720
  activate "$term"
  show_window
  xdotool type --delay 30 wh
  wait_for "two thirds" 5 left_half_after_wh "$term" 940 960

  xrandr --setmonitor left 720/190x900/238+0+0 screen >/dev/null
  xrandr --setmonitor right 720/190x900/238+720+0 none >/dev/null
  activate "$term"
  show_window
  xdotool type --delay 30 wn
  on_right() { read -r x _ _ _ < <(geometry "$term"); within "$x" 720 1440; }
  wait_for "the other monitor" 5 on_right
}

global_key_runs_command() {
  write_config 17 6144 "echo hello > \\\"\$HOME/global.txt\\\""
  start_tavelin
  xdotool key ctrl+alt+t
  wait_for "the command's file" 5 grep -q hello "$HOME/global.txt"
  wait_for "the ran line" 5 grep -q "ran Command: " "$log"
  grep -q "global Ctrl+Alt+T · Write a file" "$log" || fail "no global line"
}

conflicting_chord() {
  write_config 17 6144 "true"
  "$hold_chord" 74 12 >"$work/hold.out" &  # "t" with Control+Mod1, held by another client
  pids+=($!)
  wait_for "the rival grab" 5 grep -q held "$work/hold.out"
  start_tavelin
  grep -q "hotkeys 1/2 registered" "$log" || fail "expected one of two chords"
  grep -q "blocked · Ctrl+Alt+T (Write a file) is taken by another program." "$log" ||
    fail "no conflict line"
  show_window  # the activation chord still works
}

toggle_recent_apps() {
  write_config 17 6144 "true"
  local a b
  a=$(start_xterm termA 100)
  b=$(start_xterm termB 700)
  start_tavelin
  activate "$a"
  activate "$b"
  show_window
  xdotool type --delay 30 qq
  wait_for "the previous xterm in front" 5 is_active "$a"
}

hand_edit_reregisters() {
  write_config 17 6144 "true"
  start_tavelin
  local before; before=$(grep -c "hotkeys " "$log")
  local started; started=$(date +%s%N)
  write_config 16 6144 "echo edited > \\\"\$HOME/edited.txt\\\""  # now Ctrl+Alt+Y
  registered_again() { (($(grep -c "hotkeys " "$log") > before)); }
  wait_for "the re-registration" 5 registered_again
  echo "re-registered $(( ($(date +%s%N) - started) / 1000000 )) ms after the edit"
  xdotool key ctrl+alt+y
  wait_for "the edited command" 5 grep -q edited "$HOME/edited.txt"
}

# TERM (a quit) and HUP (its terminal closed) both end the run in order: the
# run's first line is its start line, its last the stop line, and neither the
# lock nor the socket is left behind.
quit_writes_stop_line() {
  write_config 17 6144 "true"
  local guard; guard=$guard_dir/$DISPLAY
  for signal in TERM HUP; do
    rm -f "$log"
    start_tavelin
    [[ $(head -n 1 "$log") == *"  info   ── Tavelin "*" started ──" ]] || fail "the run does not begin with its start line"
    [[ -S $guard.socket && -f $guard.lock ]] || fail "no socket or lock at $guard"
    kill -"$signal" "$tavelin_pid"
    wait_for "Tavelin to stop on $signal" 10 sh -c "! kill -0 $tavelin_pid"
    local status=0; wait "$tavelin_pid" || status=$?
    ((status == 0)) || fail "SIGHUP/SIGTERM ended Tavelin with status $status"
    [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "the log does not end with the stop line after $signal"
    [[ ! -e $guard.socket && ! -e $guard.lock ]] || fail "the socket or the lock was left behind after $signal"
  done
}

# The X server goes away under a running copy: the log says so and ends with
# the stop line.
display_lost() {
  write_config 17 6144 "true"
  start_tavelin
  kill "$openbox_pid" "$xvfb_pid"
  wait_for "Tavelin to stop" 10 sh -c "! kill -0 $tavelin_pid"
  local lines; lines=$(tail -n 2 "$log")
  [[ $lines == *"  error  Lost the X display \"$DISPLAY\""*$'\n'*"── Tavelin stopped ──" ]] ||
    fail "the log does not end with the loss and the stop line"
  [[ ! -e $guard_dir/$DISPLAY.socket ]] || fail "the socket was left behind"
}

# One copy per user and display: a second copy hands over to the running
# one; a frozen copy is never replaced; a dead one always is.
one_copy_per_display() {
  write_config 17 6144 "true"
  start_tavelin
  local status=0
  # A copy that does not leave runs beside the first: give up on it.
  timeout 20 "$tavelin" 2>"$work/second.err" || status=$?
  ((status == 0)) && grep -q "already running" "$work/second.err" || fail "the second copy did not hand over ($status)"

  kill -STOP "$tavelin_pid"
  status=0
  timeout 20 "$tavelin" 2>"$work/third.err" || status=$?
  kill -CONT "$tavelin_pid"
  ((status == 1)) && grep -q "did not answer; leaving it be" "$work/third.err" ||
    fail "a frozen copy was not left alone ($status: $(cat "$work/third.err"))"
  (($(grep -c "started ──" "$log") == 1)) || fail "a second run started beside the frozen one"
  kill -0 "$tavelin_pid" || fail "the first copy is gone"

  kill -KILL "$tavelin_pid"
  wait "$tavelin_pid" 2>/dev/null || true
  rm -f "$log"
  start_tavelin  # the dead copy's lock and socket are no obstacle
  grep -q "hotkeys 1/2 registered\|hotkeys 2/2 registered" "$log" || fail "the new copy did not register its chords"
}

# A start-up that cannot go on (the configuration cannot be saved) still ends
# its run with the stop line, after its start line.
failed_start_ends_with_stop_line() {
  mkdir -p "$HOME/.config"
  touch "$config_dir"  # a file where the configuration folder must go
  "$tavelin" >"$work/tavelin.out" 2>&1 &
  tavelin_pid=$!
  pids+=($tavelin_pid)
  alert() { xdotool search --onlyvisible --name "Tavelin"; }
  wait_for "the alert" 20 alert
  xdotool windowactivate --sync "$(alert | head -n 1)" key Return
  wait_for "Tavelin to stop" 10 sh -c "! kill -0 $tavelin_pid"
  local status=0; wait "$tavelin_pid" || status=$?
  ((status == 1)) || fail "exit status $status"
  [[ $(head -n 1 "$log") == *"── Tavelin "*" started ──" ]] || fail "the run does not begin with its start line"
  [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "the failed run does not end with the stop line"
}

# The desktop entry Tavelin ships, installed for this user with its program on
# PATH, is this very copy; a different executable under that entry is another.
installed_copies() {
  write_config 17 6144 "true"
  local applications=$HOME/.local/share/applications
  mkdir -p "$applications" "$work/bin"
  cp "$(dirname "$0")/../app/data/org.tavelin.Tavelin.desktop" "$applications/"
  ln -s "$tavelin" "$work/bin/tavelin"
  PATH="$work/bin:$PATH" start_tavelin
  ! grep -q "Another copy" "$log" || fail "its own installation counted as another copy"
  kill -TERM "$tavelin_pid"
  wait_for "Tavelin to stop" 10 sh -c "! kill -0 $tavelin_pid"

  rm "$work/bin/tavelin" "$log"
  cp "$tavelin" "$work/bin/tavelin"
  PATH="$work/bin:$PATH" start_tavelin
  grep -qx ".*  info   Another copy is installed at $work/bin/tavelin" "$log" || fail "the other copy was not reported"
}

# With the default configuration and only Debian's xterm, "tl" hands "ls -la"
# to this desktop's terminal program (x-terminal-emulator): a new xterm
# window shows the listing and stays open at an interactive login shell.
default_terminal_runs_tl() {
  export SHELL=/bin/bash
  # The desktop's terminal program is xterm here, whatever else this machine
  # has installed and registered as its terminal.
  mkdir -p "$work/bin"
  ln -s "$(command -v xterm)" "$work/bin/x-terminal-emulator"
  export PATH="$work/bin:$PATH"
  tavelin=$(realpath "$tavelin")
  cd "$HOME"  # the listing is of the folder Tavelin started in
  touch "$HOME/listed-by-tl"
  # xterm writes what it shows to this file, wherever it is started from.
  printf '*logging: true\n*logFile: %s\n' "$work/xterm.log" | xrdb -merge
  start_tavelin
  show_window
  xdotool type --delay 30 tl
  wait_for "the ran line" 5 grep -q 'ran Terminal: "ls -la"' "$log"
  new_xterm() { xdotool search --onlyvisible --class XTerm; }
  wait_for "a new xterm window" 10 new_xterm
  wait_for "the listing in the xterm" 10 grep -q listed-by-tl "$work/xterm.log"
  local pid; pid=$(xdotool getwindowpid "$(new_xterm | head -n 1)")
  at_prompt() { [[ $(ps -o args= --ppid "$pid") == "/bin/bash -l" ]]; }
  wait_for "the interactive shell after the command" 10 at_prompt
  new_xterm >/dev/null || fail "the xterm window closed"
}

# A browser registered as this desktop's default for https is what "s" (the
# web browser of a first start) opens.
default_browser_runs_s() {
  local applications=$HOME/.local/share/applications
  mkdir -p "$applications" "$HOME/.config" "$work/bin"
  printf '#!/bin/sh\necho "opened $*" > "$HOME/browser.txt"\n' >"$work/bin/test-browser"
  chmod +x "$work/bin/test-browser"
  printf '[Desktop Entry]\nType=Application\nName=Test Browser\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
    "$work/bin/test-browser" >"$applications/test-browser.desktop"
  printf '[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n' >"$HOME/.config/mimeapps.list"
  start_tavelin
  show_window
  xdotool type --delay 30 s
  wait_for "the browser's file" 5 grep -q opened "$HOME/browser.txt"
  wait_for "the ran line" 5 grep -q "ran App: Open/Focus test-browser" "$log"
}

# A system tray (trayer, docked at the bottom) for Tavelin's icon.
start_tray() {
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --SetPartialStrut true --transparent false >"$work/trayer.log" 2>&1 &
  pids+=($!)
  wait_for "the tray" 10 xdotool search --onlyvisible --class trayer
}
# The icon: Tavelin's window inside the tray.
tray_icon() {
  local tray; tray=$(xdotool search --onlyvisible --class trayer | head -n 1)
  xwininfo -tree -id "$tray" | awk '/\("tavelin" "Tavelin"\)/ {print $1; exit}' | grep .
}

# With a system tray, a click on Tavelin's icon brings up its panel over the
# icon; Down then Return opens the typing window.
tray_panel_opens_typing_window() {
  write_config 17 6144 "true"
  start_tray
  start_tavelin
  ! grep -q "No system tray" "$log" || fail "Tavelin found no tray"
  wait_for "the icon in the tray" 10 tray_icon
  local icon; icon=$(tray_icon)
  xdotool mousemove --window "$icon" 8 8 click 1
  # Tavelin's windows on screen, as "id x y width height".
  shown() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Tavelin$'); do echo "$w $(geometry "$w")"; done
  }
  panel_shown() { shown | awk '$4 == 300 {found=1} END {exit !found}'; }
  wait_for "the panel" 5 panel_shown
  local panel_y panel_h icon_y
  read -r _ _ panel_y _ panel_h < <(shown | awk '$4 == 300' | head -n 1)
  read -r _ icon_y _ _ < <(geometry "$icon")
  ((panel_y + panel_h <= icon_y)) || fail "the panel (y $panel_y, height $panel_h) is not over the icon (y $icon_y)"
  xdotool key Down Return
  typing_shown() { shown | awk '$4 == 600 {found=1} END {exit !found}'; }
  wait_for "the typing window" 5 typing_shown
  ! panel_shown || fail "the panel stayed up"
}

# Opening Tavelin again while it runs shows its settings window in front,
# with the keys, and the second copy leaves at once.
second_start_shows_settings() {
  write_config 17 6144 "true"
  local term; term=$(start_xterm termA 300)
  start_tavelin
  activate "$term"
  ! settings_window_shown || fail "the settings window showed by itself at start-up"
  "$tavelin" >"$work/second.out" 2>&1 || fail "the second copy failed: $(cat "$work/second.out")"
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  kill -0 "$tavelin_pid" || fail "the first copy is gone"
  # Ctrl+Q is passed on from the settings window: Tavelin quits.
  xdotool key ctrl+q
  wait_for "Tavelin to quit" 5 sh -c "! kill -0 $tavelin_pid"
}

# A configuration that cannot be read is set aside at start-up, and the
# settings window opens by itself to say so.
unreadable_config_opens_settings() {
  mkdir -p "$config_dir"
  echo '{ "sequences": [' >"$config"
  start_tavelin
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  compgen -G "$config_dir/config.broken-*.json" >/dev/null || fail "the unreadable file was not set aside"
}

# Ctrl+, in the typing window takes it down and shows the settings.
command_comma_shows_settings() {
  write_config 17 6144 "true"
  start_tavelin
  show_window
  settings_by_ctrl_comma
  # Ctrl+W closes it again; the next request brings it back.
  xdotool key ctrl+w
  wait_for "the settings window to close" 5 settings_window_gone
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window again" 5 settings_window_shown
}

# A configuration with SEQUENCES (JSON objects, comma-separated) and nothing
# else bound; the text is taken as it stands, never expanded again.
write_sequences_config() { install_config "$config" "$1" ""; }  # SEQUENCES

# One sequence whose command appends a line to a file, and nothing else.
write_sequence_config() {  # KEYS COMMAND
  write_sequences_config "{\"id\": \"s1\", \"keys\": \"$1\", \"description\": \"Count\", \"action\": {\"kind\": \"command\", \"command\": \"$2\"}}"
}
lines_in() { [[ -f $1 ]] && wc -l <"$1" || echo 0; }

# The chord and a sequence sent with nothing between the keys, as a fast
# typist does: every round fires, none of the keys reach the xterm in front.
type_ahead_fires() {
  write_sequence_config zq "echo fired >> \\\"\$HOME/fired.txt\\\""
  local term; term=$(start_xterm termA 300)
  start_tavelin
  for round in $(seq 20); do
    activate "$term"
    xdotool key --delay 0 alt+space z q
    has_fired() { (($(lines_in "$HOME/fired.txt") >= round)); }
    wait_for "round $round to fire" 5 has_fired
    wait_for "the typing window to go" 5 typing_window_gone
  done
  (($(lines_in "$HOME/fired.txt") == 20)) || fail "fired $(lines_in "$HOME/fired.txt") times in 20 rounds"
  grep -q "typed before the window showed" "$log" || fail "no key was ever typed ahead of the window"
}

# With the settings window in front, the chord still gives the typing window
# the keys: bringing the application forward must not hand them to the
# settings window behind it.
typing_window_over_settings() {
  write_sequence_config zq "echo fired >> \\\"\$HOME/fired.txt\\\""
  start_tavelin
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  for round in 1 2 3; do
    show_window
    xdotool type --delay 30 zq
    has_fired() { (($(lines_in "$HOME/fired.txt") >= round)); }
    wait_for "round $round to fire" 5 has_fired
    wait_for "the typing window to go" 5 typing_window_gone
  done
}

# Escape typed ahead of the window takes it down again: the xterm keeps the
# focus and the keyboard, and what is typed next goes to it.
escape_typed_ahead() {
  write_sequence_config zq "true"
  local term; term=$(start_xterm termA 300)
  start_tavelin
  activate "$term"
  xdotool key --delay 0 alt+space Escape
  # Usually the Escape is held until the window shows and replayed then; on a
  # loaded machine the window can be up first and take it itself. Either way
  # the chord was handled, and the window must be gone again.
  chord_handled() { grep -q -e "1 key typed before the window showed." -e "Frontmost before activation" "$log"; }
  wait_for "the chord to be handled" 5 chord_handled
  wait_for "the typing window to go" 5 typing_window_gone
  wait_for "the xterm in front" 5 is_active "$term"
  xdotool type --delay 10 "echo typed > $HOME/after.txt"
  xdotool key Return
  wait_for "the xterm to take the keys" 5 grep -q typed "$HOME/after.txt"
  ! grep -q "^.\{23\}  info   fire " "$log" || fail "a sequence fired"
}

# On the settings window's Terminal tab, Browse… makes Debian's xterm entry
# the default (saved in the file), and "Send a test" opens an xterm showing
# the test line. Driven from the keyboard: Tab from the tabs reaches Browse….
settings_browse_and_send_test() {
  export SHELL=/bin/bash
  write_config 17 6144 "true"
  printf '*logging: true\n*logFile: %s\n' "$work/xterm.log" | xrdb -merge
  start_tavelin
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  xdotool key ctrl+4 Tab space
  panel_shown() { xdotool search --onlyvisible --name '^Choose a terminal to make the default\.$'; }
  wait_for "the open panel" 5 panel_shown
  # The panel starts in the applications folder, its name field focused.
  xdotool type --delay 20 debian-xterm.desktop
  xdotool key Return
  wait_for "the open panel to close" 5 sh -c "! xdotool search --onlyvisible --name '^Choose a terminal'"
  wait_for "xterm saved as the default" 5 grep -q '"terminal": "debian-xterm"' "$config"
  # Back on Browse…; the next control is the test button.
  wait_for "the settings window to have the keys again" 5 settings_window_active
  xdotool key Tab space
  wait_for "the ran line" 5 grep -q "ran Terminal: \"echo 'Tavelin: terminal actions open here.'\"" "$log"
  wait_for "a new xterm window" 10 xdotool search --onlyvisible --class XTerm
  wait_for "the test line in the xterm" 10 grep -q "Tavelin: terminal actions open here." "$work/xterm.log"
}

# A new activation chord recorded in the General pane with the keyboard opens
# the typing window at once; the old one no longer does.
activation_recorded_in_general() {
  write_config 17 6144 "true"
  local term; term=$(start_xterm termA 300)
  start_tavelin
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  local before; before=$(grep -c "hotkeys " "$log")
  # From the tabs, Tab reaches the chord field; Space starts recording, and
  # the next chord pressed is the new one.
  xdotool key ctrl+1 Tab space ctrl+space
  recorded() { grep -q '"key_code": 49' "$config" && grep -q '"modifiers": 4096' "$config"; }
  wait_for "Ctrl+Space in the file" 5 recorded
  registered_again() { (($(grep -c "hotkeys " "$log") > before)); }
  wait_for "the new chord registered" 5 registered_again
  xdotool key ctrl+w
  wait_for "the settings window to close" 5 settings_window_gone
  activate "$term"
  xdotool key ctrl+space
  wait_for "the typing window on Ctrl+Space" 5 tavelin_window_shown
}

# A sequence added in the Sequences pane with the keyboard alone fires from
# the typing window at once.
sequence_added_with_the_keyboard() {
  write_config 17 6144 "true"
  start_tavelin
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  xdotool key ctrl+2
  # From the tabs, Tab reaches "Add" (Delete and Edit wait for a selection).
  xdotool key Tab space
  sheet_shown() { xdotool search --onlyvisible --name '^new sequence$'; }
  wait_for "the editor sheet" 5 sheet_shown
  xdotool type --delay 30 zq
  xdotool key Tab
  xdotool type --delay 10 "Write zq"
  xdotool key Tab c Tab  # the kind picker: Command, then its field
  xdotool type --delay 10 'echo zq > "$HOME/zq.txt"'
  xdotool key Return
  type_saved_sequence zq
  wait_for "the command's file" 5 grep -q zq "$HOME/zq.txt"
}

# After a new sequence's sheet was saved: once the sequence is in the file and
# the sheet and the settings window are gone, types KEYS in the typing window.
type_saved_sequence() {  # KEYS
  wait_for "the saved sequence" 5 grep -q "\"keys\": \"$1\"" "$config"
  new_sheet_gone() { ! xdotool search --onlyvisible --name '^new sequence$'; }
  wait_for "the sheet to close" 5 new_sheet_gone
  # Closed first: under load the window manager may hand the keys back to
  # the settings window after the typing window took them, which hides it.
  wait_for "the settings window to have the keys again" 5 settings_window_active
  xdotool key ctrl+w
  wait_for "the settings window to close" 5 settings_window_gone
  show_window
  xdotool type --delay 30 "$1"
}

# Not a test: timings for the record, as medians of 20 under Xvfb.
measure() {
  write_config 17 6144 "true"
  local term; term=$(start_xterm termA 300)
  local before; before=$(date +%s%N)
  start_tavelin
  echo "start-up to the hot keys registered: $(( ($(date +%s%N) - before) / 1000000 )) ms (including the poll)"
  echo "resident memory after start-up: $(awk '/VmRSS/ {print $2, $3}' /proc/$tavelin_pid/status)"
  local shows=() moves=()
  for _ in $(seq 20); do
    activate "$term"
    xdotool windowmove --sync "$term" 300 200
    local t0; t0=$(date +%s%N)
    xdotool key alt+space
    wait_for "the typing window" 5 tavelin_window_shown
    shows+=($(( ($(date +%s%N) - t0) / 1000 )))
    xdotool type --delay 0 w
    t0=$(date +%s%N)
    xdotool type --delay 0 h
    moved() { read -r x _ _ _ < <(geometry "$term"); within "$x" 0 4; }
    wait_for "the move" 5 moved
    moves+=($(( ($(date +%s%N) - t0) / 1000 )))
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  echo "chord to typing window mapped: median $(median "${shows[@]}") µs"
  echo "last key of wh to the xterm's new geometry: median $(median "${moves[@]}") µs"
}

# Not a test: how long the settings window takes to come up, read from the
# window manager's own announcements (an xprop spy on the root window, each
# line stamped as it arrives), and the memory it costs.
measure_settings() {
  write_config 17 6144 "true"
  local term; term=$(start_xterm termA 300)
  local spy=$work/spy.log
  stdbuf -oL xprop -root -spy _NET_CLIENT_LIST _NET_ACTIVE_WINDOW 2>/dev/null |
    while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$spy" &
  pids+=($!)

  # seen AFTER PROPERTY WINDOW: when PROPERTY first named WINDOW after AFTER.
  seen() {
    awk -v t0="$1" -v prop="$2" -v id="$3" '$1 > t0 && index($2, prop) == 1 {
      for (i = 3; i <= NF; i++) { w = $i; sub(/,$/, "", w); if (w == id) { print $1; exit } } }' "$spy"
  }
  settings_id() { printf '0x%x' "$(settings_window_shown | head -n 1)"; }
  # show REQUEST...: runs the request and prints "mapped active" in ms.
  show() {
    local t0=$EPOCHREALTIME
    # A second copy that found none running would stay: it is given 5 s.
    timeout 5 "$@" >/dev/null 2>&1
    wait_for "the settings window" 5 settings_window_shown
    local id; id=$(settings_id)
    has() { [[ -n $(seen "$t0" "$1" "$id") ]]; }
    wait_for "the settings window managed" 5 has _NET_CLIENT_LIST
    wait_for "the settings window active" 5 has _NET_ACTIVE_WINDOW
    awk -v t0="$t0" -v m="$(seen "$t0" _NET_CLIENT_LIST "$id")" -v a="$(seen "$t0" _NET_ACTIVE_WINDOW "$id")" \
      'BEGIN { printf "%d %d\n", (m - t0) * 1000, (a - t0) * 1000 }'
  }
  close_settings() {
    xdotool key ctrl+w
    wait_for "the settings window to close" 5 settings_window_gone
    activate "$term"
  }
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  report() {  # TITLE, then "mapped active" pairs on stdin
    local mapped=() active=()
    while read -r m a; do mapped+=("$m"); active+=("$a"); done
    echo "$1: mapped median $(median "${mapped[@]}") ms, with the keys median $(median "${active[@]}") ms (n=${#active[@]})"
  }

  local firsts=() rss_before= rss_after=
  for run in 1 2 3 4 5; do
    start_tavelin
    activate "$term"
    [[ $run == 1 ]] && rss_before=$(awk '/VmRSS/ {print $2}' /proc/$tavelin_pid/status)
    firsts+=("$(show "$tavelin")")
    [[ $run == 1 ]] && rss_after=$(awk '/VmRSS/ {print $2}' /proc/$tavelin_pid/status)
    if ((run < 5)); then
      kill -TERM "$tavelin_pid"
      wait_for "Tavelin to stop" 10 sh -c "! kill -0 $tavelin_pid"
      rm "$log"  # so that the next start is waited for
    fi
  done
  printf '%s\n' "${firsts[@]}" | report "first show, second start"
  close_settings
  for _ in $(seq 10); do show "$tavelin"; close_settings; done | report "later show, second start"
  for _ in $(seq 10); do show_window; show xdotool key ctrl+comma; close_settings; done |
    report "later show, ctrl+comma in the typing window"
  echo "resident memory: ${rss_before} kB before the settings window, ${rss_after} kB after its first show" \
    "(+$((rss_after - rss_before)) kB)"
}

# Not a test: a soak for the record (scripts/soak.sh runs it). Rounds of
# chord and sequence while a second loop edits the configuration by hand
# every 200 ms, in turn by rename and in place. Checks at the end: Tavelin
# still runs and stops cleanly, the file is the last edit and was taken in,
# and resident memory ends within 10 % of where it stood after warming up.
soak() {
  local rounds=${TAVELIN_SOAK_ROUNDS:-2000}
  mkdir -p "$config_dir"
  # Edit N: the sequence the rounds type, and N % 4 + 1 others named after N.
  edit_text() {
    local n=$1 others=$(($1 % 4 + 1)) i
    printf '{\n  "sequences": [\n'
    printf '    {"id": "zq", "keys": "zq", "description": "Count a round", "action": {"kind": "command", "command": "echo x >> \\"$HOME/rounds.txt\\""}}'
    for ((i = 1; i <= others; i++)); do
      printf ',\n    {"id": "o%d", "keys": "o%d", "description": "Edit %d", "action": {"kind": "command", "command": "true"}}' "$i" "$i" "$n"
    done
    printf '\n  ],\n  "global_keys": [],\n  "activation_hotkey": {"key_code": 49, "modifiers": 2048},\n'
    printf '  "main_window": {"width": 600, "height": 400},\n  "settings_window": {"width": 600, "height": 500},\n'
    printf '  "view_type": "compact",\n  "terminal": "com.apple.Terminal"\n}\n'
  }
  edit_text 0 >"$config"
  editor() {
    local n=0
    while [[ ! -e $work/stop-editing ]]; do
      n=$((n + 1))
      edit_text "$n" >"$work/edit.json"
      if ((n % 2)); then
        cp "$work/edit.json" "$config.edit" && mv "$config.edit" "$config"  # an editor's save: rename over
      else
        cat "$work/edit.json" >"$config"  # rewritten in place
      fi
      cp "$work/edit.json" "$work/last-edit.json"
      echo "$n" >"$work/edits"
      sleep "${TAVELIN_SOAK_EDIT_EVERY:-0.2}"
    done
  }
  start_tavelin
  rss() { awk '/VmRSS/ {print $2}' "/proc/$tavelin_pid/status"; }
  window_gone() { ! tavelin_window_shown >/dev/null 2>&1; }
  editor &
  local editor_pid=$!
  pids+=("$editor_pid")
  local missed=0 start_rss= started; started=$(date +%s)
  for ((round = 1; round <= rounds; round++)); do
    ((round == 51)) && start_rss=$(rss)
    xdotool key alt+space
    wait_for "the typing window (round $round)" 5 tavelin_window_shown
    xdotool type --delay 0 zq
    # A reload between the two keys starts the sequence over (the resolver
    # takes the new list): the round is missed, not lost.
    local deadline=$(($(date +%s%N) + 2000000000))
    until window_gone; do
      if (($(date +%s%N) > deadline)); then
        missed=$((missed + 1))
        xdotool key Escape
        wait_for "the window to close (round $round)" 5 window_gone
        break
      fi
      sleep 0.01
    done
    kill -0 "$tavelin_pid" || fail "Tavelin ended in round $round"
  done
  touch "$work/stop-editing"
  wait "$editor_pid"
  local edits; edits=$(cat "$work/edits")
  # The last edit is taken in once the folder has been quiet for a moment.
  local expected="Config changed on disk · $(($(edits_others "$edits") + 1)) sequences"
  sleep 1
  local end_rss; end_rss=$(rss)
  wait_for "the rounds' commands" 30 sh -c "[ \$(wc -l <'$HOME/rounds.txt') -ge $((rounds - missed)) ]"
  local ran; ran=$(wc -l <"$HOME/rounds.txt")
  cmp -s "$config" "$work/last-edit.json" || fail "the file is not the last edit"
  local adopted; adopted=$(grep "Config changed on disk" "$log" | tail -n 1)
  [[ $adopted == *"$expected"* ]] || fail "the last edit was not taken in: $adopted"
  local unreadable; unreadable=$(grep -c "could not be read" "$log" || true)
  kill -TERM "$tavelin_pid"
  wait_for "Tavelin to stop" 10 sh -c "! kill -0 $tavelin_pid"
  [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "no stop line"
  echo "rounds: $rounds in $(($(date +%s) - started)) s; commands run: $ran; missed (sequence restarted by a reload): $missed"
  echo "hand edits: $edits ($(( (edits + 1) / 2 )) by rename, $((edits / 2)) in place); reloads logged: $(grep -c "Config changed on disk" "$log"); edits read half-written: $unreadable"
  echo "resident memory: $start_rss kB after 50 rounds, $end_rss kB at the end ($(( (end_rss - start_rss) * 100 / start_rss )) %)"
  (( end_rss * 10 <= start_rss * 11 )) || fail "resident memory grew by more than 10 %"
}
edits_others() { echo $(($1 % 4 + 1)); }

# Scenarios grouped by topic live beside this file and use its helpers.
for topic in "$(dirname "$0")"/scenarios/*.sh; do
  [[ -f $topic ]] && source "$topic"
done

"$scenario"
echo "e2e $scenario: passed"
