#!/usr/bin/env bash
# Tavelin beside sway bindings that start fuzzel, wofi and tofi, on a private
# headless sway (started as e2e/sway/session.sh starts it), measured from
# outside every program the same way. Prints the rows of the report; run by
# bench/desktop.sh after its X11 part, or alone:
#   bash bench/sway.sh [BUILD-DIRECTORY]      (default: build)
#
# How, the same for every program:
# - keys go in through wtype, which sway treats as a keyboard;
# - "the chord" is the moment sway reports (IPC binding event) that it ran the
#   Alt+Space binding: Tavelin's shows its typing window from the scratchpad,
#   the others start their program;
# - "visible" is the end of the first screenshot (grim, of the middle of the
#   screen, output refreshed at 240 Hz) that differs from one taken before
#   the chord. Launchers draw on layer surfaces that sway's tree never shows,
#   so pixels are the one signal all four give; a screenshot's own time is
#   added to every program alike, and printed as the resolution;
# - "moved" is the first get_tree that shows the terminal at its new place.
#   Sway applies a new size only once the window's program has drawn at it
#   (or 200 ms have passed), so this includes the terminal's redraw. The last
#   key is pressed right after a key sway itself binds and reports, so it is
#   timed from sway's word, as the chord is.
set -euo pipefail
trap 'echo "bench sway: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8
build=${1:-build}
rounds=${rounds:-15}
typeahead_rounds=${typeahead_rounds:-20}
scenario=bench

source e2e/sway/session.sh  # start_session, stop_session, start_client, wait_for, install_config
install_missing sway wtype grim jq foot fuzzel wofi tofi
[[ -x $build/app/tavelin ]] || cmake --build "$build" --target tavelin >/dev/null

sway_config_more='output HEADLESS-1 mode --custom 1440x900@240Hz
for_window [app_id="benchterm"] floating enable, resize set 400 300, move position 20 20'
trap stop_session EXIT
start_session
install -m 755 "$build/app/tavelin" "$work/bin/tavelin"
config=$work/config/tavelin/config.json
log=$work/state/tavelin/tavelin.log
fired=$work/home/fired.txt
: >"$fired" && chown "$owner" "$fired"
# The measuring tools talk to the desktop directly (root may open its
# sockets); the programs measured run as its user.
export XDG_RUNTIME_DIR=$work/run WAYLAND_DISPLAY=$wayland_display SWAYSOCK=$swaysock

now() { echo "${EPOCHREALTIME/./}"; }  # microseconds
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "-"}'; }
ms() { awk -v us="$1" 'BEGIN {if (us == "-") print "-"; else printf "%.1f ms", us / 1000}'; }
lines() { wc -l <"$fired"; }

# Sway's binding events, one time stamp a line, as they come.
swaymsg -r -m -t subscribe '["binding"]' 2>/dev/null | while IFS= read -r _; do now; done >"$work/bindings" &
pids+=($!)
bindings() { wc -l <"$work/bindings"; }
binding_after() {  # COUNT: the time of binding event COUNT+1, once it came
  wait_for "sway's binding event" 5 test "$(bindings)" -gt "$1"
  sed -n "$(($1 + 1))p" "$work/bindings"
}
sleep 0.2
swaymsg 'bindsym --no-warn F13 nop bench mark' >/dev/null

start_client benchterm foot --app-id benchterm cat
focused_term() { swaymsg -t get_tree | jq -e '.. | objects | select(.focused? == true and .app_id? == "benchterm")'; }
wait_for "the terminal" 10 focused_term
focus_term() { swaymsg '[app_id="benchterm"] focus' >/dev/null; wait_for "the terminal focused" 5 focused_term; }

shot() { grim -g "620,350 200x200" -t ppm "$1"; }
# Chord → visible, in microseconds; COMMAND... takes the window away again.
shown() {
  local before t chord
  shot "$work/still.ppm"
  before=$(bindings)
  wtype -s 100 -M alt -k space -m alt &
  local typing=$!
  local deadline=$(($(now) + 5000000))
  while :; do
    shot "$work/now.ppm"
    t=$(now)
    cmp -s "$work/still.ppm" "$work/now.ppm" || break
    ((t < deadline)) || fail "nothing showed after the chord"
  done
  wait "$typing"
  chord=$(binding_after "$before")
  echo $((t - chord))
}
shot_times=()
for _ in 1 2 3 4 5; do a=$(now); shot "$work/now.ppm"; shot_times+=($(($(now) - a))); done

# --- Tavelin -------------------------------------------------------------------
mkdir -p "$work/config/tavelin"
install_config "$config" \
  "{\"id\": \"s1\", \"keys\": \"zq\", \"description\": \"Count\", \"action\": {\"kind\": \"command\", \"command\": \"echo zq >> $fired\"}},
   {\"id\": \"s2\", \"keys\": \"wh\", \"description\": \"Left\", \"action\": {\"kind\": \"window\", \"action\": \"moveLeft\"}}" \
  "" list
chown -R "$owner" "$work/config"
start_client tavelin "$work/bin/tavelin"
tavelin_pid=${pids[-1]}
wait_for "Tavelin's hot keys" 20 grep -q "hotkeys " "$log"
typing_window() { swaymsg -t get_tree | jq -e '.. | objects | select(.app_id? == "org.tavelin.Tavelin" and .name == "Tavelin")'; }
tavelin_up() { typing_window | jq -e 'select(.visible and .focused)'; }
tavelin_down() { ! tavelin_up; }
wait_for "the typing window in the scratchpad" 20 typing_window
sleep 1  # settled
escape_tavelin() {
  if tavelin_up >/dev/null 2>&1; then wtype -s 100 -k Escape; fi
  wait_for "the typing window to go" 5 tavelin_down
}

shows=()
for _ in $(seq "$rounds"); do
  focus_term
  shows+=("$(shown)")
  wait_for "the typing window" 5 tavelin_up
  escape_tavelin
done

typed_ahead() {  # DELAY LAST-KEYS...: rounds fired of the chord and "zq" typed DELAY ms after it
  local delay=$1 hits=0 before; shift
  local pause=(); ((delay == 0)) || pause=(-s "$delay")
  for _ in $(seq "$typeahead_rounds"); do
    focus_term
    before=$(lines)
    wtype -s 100 -M alt -k space -m alt "${pause[@]}" -k z -k q "$@"
    fired_more() { (($(lines) > before)) && [[ $(tail -n 1 "$fired") == zq ]]; }
    if (deadline=$(($(date +%s) + 2)); until fired_more; do (($(date +%s) <= deadline)) || exit 1; sleep 0.005; done); then
      hits=$((hits + 1))
    fi
    "$escape"
  done
  echo "$hits/$typeahead_rounds"
}
declare -A ahead
escape=escape_tavelin
ahead[Tavelin]="0 ms $(typed_ahead 0) · 5 ms $(typed_ahead 5) · 20 ms $(typed_ahead 20)"

term_rect() { swaymsg -t get_tree | jq -c '.. | objects | select(.app_id? == "benchterm") | .rect'; }
moves=()
for _ in $(seq "$rounds"); do
  swaymsg '[app_id="benchterm"] resize set 400 300, move position 20 20' >/dev/null
  focus_term
  start=$(term_rect)
  wtype -s 100 -M alt -k space -m alt
  wait_for "the typing window" 5 tavelin_up
  before=$(bindings)
  wtype -s 100 -k w -k F13 -k h &
  typing=$!
  deadline=$(($(now) + 5000000))
  until [[ $(term_rect) != "$start" ]]; do (($(now) < deadline)) || fail "the terminal did not move"; done
  t=$(now)
  wait "$typing"
  moves+=($((t - $(binding_after "$before"))))
  wait_for "the typing window to go" 5 tavelin_down
done
kill "$tavelin_pid"; wait "$tavelin_pid" 2>/dev/null || true

# --- the others: a sway binding that starts the program -----------------------
printf 'entry %02d\n' $(seq 16) >"$work/list17"
echo zq >>"$work/list17"
declare -A started=([fuzzel]="fuzzel --dmenu" [wofi]="wofi --dmenu" [tofi]="tofi")
declare -A peer_show
for peer in fuzzel wofi tofi; do
  # The desktop's environment names no data folders of the machine's, which
  # GTK needs for its icons: given to each program alike.
  swaymsg "bindsym --no-warn Mod1+space exec env XDG_DATA_DIRS=/usr/share ${started[$peer]} < $work/list17 >> $fired" >/dev/null
  peer_up() { pgrep -x -u "${owner%%:*}" "$peer" >/dev/null; }
  peer_down() { ! peer_up; }
  escape_peer() {
    if peer_up; then wtype -s 100 -k Escape; fi
    wait_for "$peer to go" 5 peer_down
  }
  times=()
  for _ in $(seq "$rounds"); do
    focus_term
    times+=("$(shown)")
    escape_peer
  done
  peer_show[$peer]=$(median "${times[@]}")
  escape=escape_peer
  ahead[$peer]="0 ms $(typed_ahead 0 -k Return) · 5 ms $(typed_ahead 5 -k Return) · 20 ms $(typed_ahead 20 -k Return)"
done

# --- the rows -------------------------------------------------------------------
tavelin_show=$(median "${shows[@]}")
fastest=$(printf '%s\n' "${peer_show[@]}" | sort -n | head -n 1)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.1f×", a / b}'; }
row() { printf '%s%*s %s\n' "$1" $((44 - ${#1})) "" "$2"; }
echo "headless sway $(sway --version | awk '{print $3}') 1440×900 at 240 Hz · load $(cut -d' ' -f1 /proc/loadavg) · medians of $rounds"
echo "chord → visible (sway ran the binding → a screenshot of the middle differs; one takes $(ms "$(median "${shot_times[@]}")"))"
row "  Tavelin" "$(ms "$tavelin_show") (fastest other: $(ratio "$fastest" "$tavelin_show") Tavelin)"
for peer in fuzzel wofi tofi; do
  row "  sway binding + ${started[$peer]}, 17 lines" "$(ms "${peer_show[$peer]}") ($(ratio "${peer_show[$peer]}" "$tavelin_show") Tavelin)"
done
echo "chord and \"zq\" typed at once (the others: and Return), rounds fired by time between keys"
for name in Tavelin fuzzel wofi tofi; do row "  $name" "${ahead[$name]}"; done
row "last key of \"wh\" → foot moved" "$(ms "$(median "${moves[@]}")")"
