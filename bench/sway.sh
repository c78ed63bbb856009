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
# - "visible" is the first frame sway puts on the output (refreshed at
#   1000 Hz) whose middle differs from the frame before the chord. Launchers
#   draw on layer surfaces that sway's tree never shows, so pixels are the one
#   signal all four give. bench/sway_probe.cpp reads them: it has sway copy
#   the middle of every frame that changed (wlroots' screen-copy protocol),
#   hears the binding event on its own IPC connection, and gives the time
#   between the two by the frame's own time stamp (one clock for both), so
#   the grain is the output's 1 ms refresh; it also prints when each copy
#   reached it, which the report gives as the probe's lag. Sway writes the
#   event on a later turn of its loop, so a window it shows at once can be
#   out before the event: below zero, counted as one frame in the ratios;
# - "moved", for Tavelin only: its IPC goes through the probe's relay, which
#   notes the binding events and the commands Tavelin runs with sway's
#   replies. "Sway moved it" is sway's reply to the command that sets the
#   window's size and place: sway has laid the window out there (what the
#   X server's word is on X11). "Drawn there" is the first frame with the
#   terminal at its new place, which waits for the terminal to redraw at
#   its new size, since sway shows a new size only once the window's
#   program has drawn at it (or 200 ms have passed). The last key is
#   pressed right after a key sway itself binds and reports as it is let go,
#   so both are timed from sway's word, as the chord is; that includes
#   wtype's step to the next key, which is timed alone and printed too.
set -euo pipefail
trap 'echo "bench sway: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8
build=${1:-build}
rounds=${rounds:-15}
typeahead_rounds=${typeahead_rounds:-20}
scenario=bench

source e2e/sway/session.sh  # start_session, stop_session, start_client, wait_for, install_config
install_missing sway wtype jq foot xterm xwayland fuzzel wofi tofi libwayland-dev
probe=$build/bench/tavelin_sway_probe
[[ -x $build/app/tavelin && -x $probe ]] || cmake --build "$build" --target tavelin tavelin_sway_probe >/dev/null

# wlroots' headless output takes any refresh rate: 1000 Hz puts a frame on
# it every millisecond.
sway_config_more='output HEADLESS-1 mode --custom 1440x900@1000Hz
for_window [app_id="benchterm"] floating enable, resize set 400 300, move position 20 20
for_window [instance="benchxterm"] floating enable, resize set 400 300, move position 20 20'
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
# F13 is reported as it is let go, right before wtype presses the next key;
# F14 as it is pressed, to time wtype's step from one key to the next.
swaymsg 'bindsym --no-warn --release F13 nop bench mark' >/dev/null
swaymsg 'bindsym --no-warn F14 nop bench step' >/dev/null

start_client benchterm foot --app-id benchterm cat
focused_term() { swaymsg -t get_tree | jq -e '.. | objects | select(.focused? == true and .app_id? == "benchterm")'; }
wait_for "the terminal" 10 focused_term
focus_term() { swaymsg '[app_id="benchterm"] focus' >/dev/null; wait_for "the terminal focused" 5 focused_term; }

# changed X Y WIDTH HEIGHT KEYS...: types KEYS and prints the probe's line
# for the first frame after the first binding in which that part of the
# output changed: microseconds by the frame's time, by the copy's arrival.
changed() {
  local area=("$1" "$2" "$3" "$4"); shift 4
  "$probe" pixels "${area[@]}" >"$work/probe.out" 2>"$work/probe.err" &
  local probing=$!
  wait_for "the probe" 5 grep -q ready "$work/probe.out"
  wtype -s 100 "$@"
  wait "$probing" || fail "the probe: $(cat "$work/probe.err") (bindings so far: $(bindings))"
  tail -n 1 "$work/probe.out"
}
# Chord → visible, in microseconds; the probe's lag is kept aside.
shown() {
  local shown arrived
  read -r shown arrived _ <<<"$(changed 620 350 200 200 -M alt -k space -m alt)"
  [[ -n $shown ]] || return 1
  echo $((arrived - shown)) >>"$work/lags"
  echo "$shown"
}

# --- Tavelin -------------------------------------------------------------------
mkdir -p "$work/config/tavelin"
install_config "$config" \
  "{\"id\": \"s1\", \"keys\": \"zq\", \"description\": \"Count\", \"action\": {\"kind\": \"command\", \"command\": \"echo zq >> $fired\"}},
   {\"id\": \"s2\", \"keys\": \"wh\", \"description\": \"Left\", \"action\": {\"kind\": \"window\", \"action\": \"moveLeft\"}}" \
  "" list
chown -R "$owner" "$work/config"
# Tavelin's IPC passes through the probe's relay, which notes its commands.
relay=$work/run/relay.sock
"$probe" relay "$relay" >"$work/relay.out" &
pids+=($!)
wait_for "the relay" 5 grep -q ready "$work/relay.out"
chown "$owner" "$relay"
desktop_env+=(SWAYSOCK="$relay")
start_client tavelin "$work/bin/tavelin"
unset 'desktop_env[-1]'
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
  t=$(shown) || fail "Tavelin's typing window did not show"
  shows+=("$t")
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

# moved_rounds APP-ID-OR-INSTANCE: "sway moved it" and "drawn there" of
# each round, in microseconds, into the arrays moved and drawn.
moved_rounds() {
  local id=$1 criteria mark line
  criteria="[app_id=\"$id\"]"; [[ $id == benchxterm ]] && criteria="[instance=\"$id\"]"
  moved=() drawn=()
  for _ in $(seq "$rounds"); do
    swaymsg "$criteria resize set 400 300, move position 20 20, focus" >/dev/null
    wait_for "$id focused" 5 focused "$id"
    sleep 0.3  # redrawn at the old size
    wtype -s 100 -M alt -k space -m alt
    wait_for "the typing window" 5 tavelin_up
    mark=$(wc -l <"$work/relay.out")
    # The strip left of the old place: covered once the terminal is at the
    # left edge, whatever width it is given there.
    line=$(changed 0 40 16 200 -k w -k F13 -k h) || fail "$id was not seen moved"
    drawn+=("${line%% *}")
    wait_for "the typing window to go" 5 tavelin_down
    moved+=("$(tail -n +"$((mark + 1))" "$work/relay.out" | awk '
      $1 == "binding" && $3 == "nop" && $5 == "mark" && !t0 { t0 = $2 }
      t0 && $1 == "command" && /resize set|move absolute position/ { asked = 1; next }
      t0 && asked && $1 == "reply" { print $2 - t0; exit }')")
  done
}
# wtype's step from a key let go to the next key pressed, as sway reports
# them, with the typing window up as in the rounds above.
steps=()
for _ in $(seq "$rounds"); do
  focus_term
  wtype -s 100 -M alt -k space -m alt
  wait_for "the typing window" 5 tavelin_up
  mark=$(wc -l <"$work/relay.out")
  wtype -s 100 -k F13 -k F14
  stepped() { tail -n +"$((mark + 1))" "$work/relay.out" | grep -q "nop bench step"; }
  wait_for "both keys' bindings" 5 stepped
  steps+=("$(tail -n +"$((mark + 1))" "$work/relay.out" | awk '
    $1 == "binding" && $5 == "mark" { t0 = $2 }
    $1 == "binding" && $5 == "step" && t0 { print $2 - t0; exit }')")
  escape_tavelin
done
focused() { swaymsg -t get_tree | jq -e --arg id "$1" '.. | objects | select(.focused? == true and ((.app_id? // .window_properties?.instance?) == $id))'; }
moved_rounds benchterm
foot_moved=$(median "${moved[@]}") foot_drawn=$(median "${drawn[@]}")
wait_for "XWayland's display" 10 xdisplay
start_client benchxterm env DISPLAY="$(xdisplay)" xterm -name benchxterm -e cat
wait_for "the xterm" 20 focused benchxterm
moved_rounds benchxterm
xterm_moved=$(median "${moved[@]}") xterm_drawn=$(median "${drawn[@]}")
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
    t=$(shown) || fail "$peer did not show"
    times+=("$t")
    escape_peer
  done
  peer_show[$peer]=$(median "${times[@]}")
  escape=escape_peer
  ahead[$peer]="0 ms $(typed_ahead 0 -k Return) · 5 ms $(typed_ahead 5 -k Return) · 20 ms $(typed_ahead 20 -k Return)"
done

# --- the rows -------------------------------------------------------------------
tavelin_show=$(median "${shows[@]}")
fastest=$(printf '%s\n' "${peer_show[@]}" | sort -n | head -n 1)
# Under a frame is counted as one frame (1 ms), the probe's grain: a window
# sway shows in the turn it runs the binding can even be out before sway
# has written the binding event to the probe.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.1f×", a / (b < 1000 ? 1000 : b)}'; }
row() { printf '%s%*s %s\n' "$1" $((44 - ${#1})) "" "$2"; }
echo "headless sway $(sway --version | awk '{print $3}') 1440×900 at 1000 Hz · load $(cut -d' ' -f1 /proc/loadavg) · medians of $rounds"
echo "chord → visible (sway's binding event → the first frame whose middle differs; a frame every 1 ms, each"
echo "  read $(ms "$(median $(cat "$work/lags"))") after it was shown; a frame out before the event counts as 1 ms in the ratios)"
row "  Tavelin" "$(ms "$tavelin_show") (fastest other: $(ratio "$fastest" "$tavelin_show") Tavelin)"
for peer in fuzzel wofi tofi; do
  row "  sway binding + ${started[$peer]}, 17 lines" "$(ms "${peer_show[$peer]}") ($(ratio "${peer_show[$peer]}" "$tavelin_show") Tavelin)"
done
echo "chord and \"zq\" typed at once (the others: and Return), rounds fired by time between keys"
for name in Tavelin fuzzel wofi tofi; do row "  $name" "${ahead[$name]}"; done
echo "last key of \"wh\" → sway moved it (its reply to Tavelin's command) · drawn there (the first frame)"
row "  foot (Wayland)" "$(ms "$foot_moved") · $(ms "$foot_drawn")"
row "  xterm (XWayland)" "$(ms "$xterm_moved") · $(ms "$xterm_drawn")"
row "  of which wtype's step to the last key" "$(ms "$(median "${steps[@]}")")"
