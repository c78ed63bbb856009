#!/usr/bin/env bash
# Tavelin beside the usual pair of a hot-key daemon and a menu program, on a
# private Xvfb display with openbox, measured from outside every program the
# same way (bench/desktop_probe.cpp: keys through XTest, the screen's pixels
# and window places read back from the server). Prints one report.
#   bash bench/desktop.sh [BUILD-DIRECTORY]      (default: build)
# Ends with the rows of bench/sway.sh, the same asked on a headless sway.
# Needs root or sudo once, to install the peers and the desktop from Debian.
set -euo pipefail
trap 'echo "bench: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # labels are padded by characters, not bytes
build=${1:-build}
rounds=15          # per timing; medians are reported
typeahead_rounds=10

source e2e/helpers.sh  # install_missing, wait_for, openbox_config, install_config, stop_started

# --- what it needs ------------------------------------------------------------
install_missing rofi sxhkd xvfb openbox xterm xdotool x11-utils
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake -S . -B "$build" -DTAVELIN_BENCH=ON >/dev/null
cmake --build "$build" --target tavelin tavelin_desktop_probe >/dev/null
tavelin=$(realpath "$build/app/tavelin")
probe=$(realpath "$build/bench/tavelin_desktop_probe")

# --- the desktop ----------------------------------------------------------------
work=$(mktemp -d /tmp/tavelin-bench-XXXXXX)
pids=()
trap stop_started EXIT
fail() { echo "bench: $*" >&2; exit 1; }

openbox_config "$work/openbox/rc.xml"
mkfifo "$work/display.fifo"
exec 3<>"$work/display.fifo"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp -noreset -br >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 10 number <&3 || fail "Xvfb did not start: $(tail -n 2 "$work/xvfb.log")"
exec 3>&-
export DISPLAY=":$number"
openbox --config-file "$work/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for "openbox" 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

export HOME=$work/home XDG_RUNTIME_DIR=$work/run SHELL=/bin/sh
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
config_dir="$HOME/.config/tavelin"
log="$HOME/.local/state/tavelin/tavelin.log"
fired=$work/fired.txt
: >"$fired"

# An xterm in front, away from the middle of the screen where the windows
# measured appear.
xterm -name benchterm -geometry 80x24+20+20 >/dev/null 2>&1 &
pids+=($!)
wait_for "the xterm" 10 xdotool search --onlyvisible --classname benchterm
term=$(xdotool search --onlyvisible --classname benchterm | head -n 1)
focus_term() { xdotool windowactivate --sync "$term" >/dev/null 2>&1 || true; }

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "-"}'; }
ms() { awk -v us="$1" 'BEGIN {if (us == "-") print "-"; else printf "%.1f ms", us / 1000}'; }
lines() { wc -l <"$fired"; }

# --- Tavelin -----------------------------------------------------------------------
write_config() { install_config "$config_dir/config.json" "$(cat "$1")" "" list; }  # a sequences file (JSON array members)
cpu_ms() {  # PID: the processor time all its threads have had so far, which the machine's load barely moves
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d", ns / 1000000}'
}
start_tavelin() {
  rm -f "$log"
  local started; started=$(date +%s%3N)
  "$tavelin" >"$work/tavelin.out" 2>&1 &
  tavelin_pid=$!
  pids+=($tavelin_pid)
  wait_for "Tavelin's hot keys" 20 grep -q "  hotkeys " "$log"
  startup_cpu_ms=$(cpu_ms "$tavelin_pid")
  local stamp; stamp=$(grep -m1 "  hotkeys " "$log" | cut -c1-23)
  startup_ms=$(($(date -d "$stamp" +%s%3N) - started))
}
stop_tavelin() { kill "$tavelin_pid"; wait "$tavelin_pid" 2>/dev/null || true; }
tavelin_up() { xdotool search --onlyvisible --name '^Tavelin$'; }
tavelin_down() { ! tavelin_up; }
escape_tavelin() {
  if tavelin_up >/dev/null 2>&1; then "$probe" keys 0 Escape; wait_for "the typing window to go" 5 tavelin_down; fi
}

printf '    {"id": "s1", "keys": "zq", "description": "Count", "action": {"kind": "command", "command": "echo zq >> %s"}},\n' \
  "$fired" >"$work/few.json"
printf '    {"id": "s2", "keys": "wh", "description": "Left", "action": {"kind": "window", "action": "moveLeft"}}\n' \
  >>"$work/few.json"
write_config "$work/few.json"
focus_term
start_tavelin
tavelin_startup=$startup_ms
tavelin_startup_cpu=$startup_cpu_ms
sleep 1  # settled: the first frames drawn, the caches filled
tavelin_rss=$("$probe" rss "$tavelin_pid")

# Each timing twice, round by round: with the probe waiting for the server's
# word that a window was mapped or moved, and with it asking over and over
# from the start, which takes a core and much of the server from the
# program measured.
shows=() shows_polled=()
for _ in $(seq "$rounds"); do
  for how in event polled; do
    focus_term
    if [[ $how == event ]]; then shows+=("$("$probe" shown alt+space)"); else shows_polled+=("$("$probe" shown --polled alt+space)"); fi
    wait_for "the typing window" 5 tavelin_up
    escape_tavelin
  done
done

# Shown again soon after a hide: the pause runs from the window seen gone to
# the next chord.
declare -A after_hide
for pause in 50 150 400 1000; do
  times=()
  for _ in $(seq "$rounds"); do
    focus_term
    "$probe" keys 0 alt+space
    wait_for "the typing window" 5 tavelin_up
    "$probe" keys 0 Escape
    wait_for "the typing window to go" 5 tavelin_down
    sleep "$(awk -v ms="$pause" 'BEGIN {printf "%.3f", ms / 1000}')"
    times+=("$("$probe" shown alt+space)")
    wait_for "the typing window" 5 tavelin_up
    escape_tavelin
  done
  after_hide[$pause]=$(median "${times[@]}")
done

declare -A typed_ahead
for delay in 0 5 20; do
  hits=0
  for _ in $(seq "$typeahead_rounds"); do
    focus_term
    before=$(lines)
    "$probe" keys "$delay" alt+space z q
    fired_more() { (($(lines) > before)); }
    if (deadline=$(($(date +%s) + 2)); until fired_more; do (($(date +%s) <= deadline)) || exit 1; sleep 0.005; done); then
      hits=$((hits + 1))
    fi
    escape_tavelin
  done
  typed_ahead[$delay]="$hits/$typeahead_rounds"
done

moves=() moves_polled=()
for _ in $(seq "$rounds"); do
  for how in event polled; do
    xdotool windowmove --sync "$term" 20 20
    focus_term
    "$probe" keys 0 alt+space
    wait_for "the typing window" 5 tavelin_up
    "$probe" keys 0 w
    if [[ $how == event ]]; then moves+=("$("$probe" moved "$term" h)"); else moves_polled+=("$("$probe" moved --polled "$term" h)"); fi
    wait_for "the typing window to go" 5 tavelin_down
  done
done
stop_tavelin

# Ten thousand sequences: three letters each, none the start of another.
letters=abcdefghijklmnopqrstuvwxyz
: >"$work/many.json"
n=0
for ((i = 0; i < 26 && n < 10000; i++)); do for ((j = 0; j < 26 && n < 10000; j++)); do for ((k = 0; k < 26 && n < 10000; k++)); do
  n=$((n + 1))
  keys=${letters:i:1}${letters:j:1}${letters:k:1}
  ((n < 10000)) && sep=, || sep=
  printf '    {"id": "m%d", "keys": "%s", "description": "Sequence %d", "action": {"kind": "command", "command": "true"}}%s\n' \
    "$n" "$keys" "$n" "$sep"
done; done; done >"$work/many.json"
write_config "$work/many.json"
focus_term
start_tavelin
many_startup=$startup_ms
many_startup_cpu=$startup_cpu_ms
redraws=() redraws_polled=()
for _ in $(seq "$rounds"); do
  for how in event polled; do
    focus_term
    "$probe" keys 0 alt+space
    wait_for "the typing window" 5 tavelin_up
    window=$(tavelin_up | head -n 1)
    read -r x y w h < <(xwininfo -id "$window" |
      awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    sleep 0.2  # the first frame is on screen
    if [[ $how == event ]]; then redraws+=("$("$probe" redrawn "$window" b)"); else redraws_polled+=("$("$probe" redrawn --polled "$x" "$y" "$w" "$h" b)"); fi
    escape_tavelin
  done
done
many_rss=$("$probe" rss "$tavelin_pid")
stop_tavelin

# --- the peers: sxhkd starting rofi -----------------------------------------------
printf 'entry %02d\n' $(seq 16) >"$work/list17"
echo zq >>"$work/list17"
run_sxhkd() {  # COMMAND bound to alt+space
  printf 'alt + space\n  %s\n' "$1" >"$work/sxhkdrc"
  sxhkd -c "$work/sxhkdrc" >"$work/sxhkd.log" 2>&1 &
  sxhkd_pid=$!
  pids+=($sxhkd_pid)
  sleep 0.5  # sxhkd says nothing when its grabs are in place
}
rofi_up() { xdotool search --onlyvisible --class '^rofi$'; }
rofi_down() { ! rofi_up; }
escape_rofi() {
  if rofi_up >/dev/null 2>&1; then "$probe" keys 0 Escape; fi
  wait_for "rofi to go" 5 rofi_down
}
peer_shows() {  # prints the medians by event and polled
  local out=() polled=()
  for _ in $(seq "$rounds"); do
    for how in event polled; do
      focus_term
      if [[ $how == event ]]; then out+=("$("$probe" shown alt+space)"); else polled+=("$("$probe" shown --polled alt+space)"); fi
      wait_for "rofi" 5 rofi_up
      escape_rofi
    done
  done
  echo "$(median "${out[@]}") $(median "${polled[@]}")"
}

run_sxhkd "rofi -dmenu < $work/list17 >> $fired"
sxhkd_rss=$("$probe" rss "$sxhkd_pid")
read -r dmenu_show dmenu_show_polled < <(peer_shows)
declare -A dmenu_ahead
for delay in 0 5 20; do
  hits=0
  for _ in $(seq "$typeahead_rounds"); do
    focus_term
    before=$(lines)
    "$probe" keys "$delay" alt+space z q Return
    fired_zq() { (($(lines) > before)) && [[ $(tail -n 1 "$fired") == zq ]]; }
    if (deadline=$(($(date +%s) + 2)); until fired_zq; do (($(date +%s) <= deadline)) || exit 1; sleep 0.005; done); then
      hits=$((hits + 1))
    fi
    escape_rofi
  done
  dmenu_ahead[$delay]="$hits/$typeahead_rounds"
done
kill "$sxhkd_pid"; wait "$sxhkd_pid" 2>/dev/null || true

run_sxhkd "rofi -show run"
read -r run_show run_show_polled < <(peer_shows)
kill "$sxhkd_pid"; wait "$sxhkd_pid" 2>/dev/null || true

# --- the report ------------------------------------------------------------------------
tavelin_show=$(median "${shows[@]}")
tavelin_show_polled=$(median "${shows_polled[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.1f×", a / b}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f MB", k / 1024}'; }
row() { printf '%s%*s %s\n' "$1" $((44 - ${#1})) "" "$2"; }  # LABEL VALUE
version=$(sed -n 's/^project(Tavelin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
echo "Tavelin $version · Xvfb 1440×900 with openbox · $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg) · medians of $rounds"
echo "chord → visible (a window is mapped and the middle of the screen changes)"
row "  Tavelin" "$(ms "$tavelin_show")"
row "  sxhkd + rofi -dmenu, 17 lines" "$(ms "$dmenu_show") ($(ratio "$dmenu_show" "$tavelin_show") Tavelin)"
row "  sxhkd + rofi -show run" "$(ms "$run_show") ($(ratio "$run_show" "$tavelin_show") Tavelin)"
row "  Tavelin, by pause after a hide" "50 ms $(ms "${after_hide[50]}") · 150 ms $(ms "${after_hide[150]}") · 400 ms $(ms "${after_hide[400]}") · 1000 ms $(ms "${after_hide[1000]}")"
echo "chord and \"zq\" typed at once (rofi: and Return), rounds fired by time between keys"
row "  Tavelin" "0 ms ${typed_ahead[0]} · 5 ms ${typed_ahead[5]} · 20 ms ${typed_ahead[20]}"
row "  sxhkd + rofi -dmenu" "0 ms ${dmenu_ahead[0]} · 5 ms ${dmenu_ahead[5]} · 20 ms ${dmenu_ahead[20]}"
row "last key of \"wh\" → xterm moved" "$(ms "$(median "${moves[@]}")")"
row "start-up → \"hotkeys … registered\"" "$tavelin_startup ms (processor time $tavelin_startup_cpu ms)"
row "resident memory after start-up" "$(mb "$tavelin_rss") (sxhkd idle: $(mb "$sxhkd_rss"))"
echo "10,000 sequences"
row "  start-up → \"hotkeys … registered\"" "$many_startup ms (processor time $many_startup_cpu ms)"
row "  resident memory" "$(mb "$many_rss")"
row "  key → list redrawn" "$(ms "$(median "${redraws[@]}")")"
echo "the same with the probe asking the server over and over from the start"
row "  chord → visible, Tavelin" "$(ms "$tavelin_show_polled")"
row "  chord → visible, sxhkd + rofi -dmenu" "$(ms "$dmenu_show_polled") ($(ratio "$dmenu_show_polled" "$tavelin_show_polled") Tavelin)"
row "  chord → visible, sxhkd + rofi -show run" "$(ms "$run_show_polled") ($(ratio "$run_show_polled" "$tavelin_show_polled") Tavelin)"
row "  last key of \"wh\" → xterm moved" "$(ms "$(median "${moves_polled[@]}")")"
row "  10,000 sequences: key → list redrawn" "$(ms "$(median "${redraws_polled[@]}")")"

# --- the same questions on a headless sway (bench/sway.sh) ----------------------
echo
bash bench/sway.sh "$build"
