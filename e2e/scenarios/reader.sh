# Tavelin read and driven as a screen reader and a voice-control tool do:
# through the accessibility bus (AT-SPI), on a private session bus of the
# scenario's own.

# A session bus and the accessibility bus it leads to, both the scenario's.
start_accessibility_bus() {
  local address pid
  { read -r address && read -r pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  [[ -n $pid ]] || fail "no session bus"
  pids+=("$pid")
  export DBUS_SESSION_BUS_ADDRESS=$address
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
  pids+=($!)
  # Qt asks the session whether a reader is on; here one always is.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
  wait_for "the accessibility bus" 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress
}

# The system's Python, which the Debian package of pyatspi is for.
reader() { /usr/bin/python3 "$(dirname "$0")/atspi_reader.py" "$@"; }

# The windows in which an element of that name is showing, one a line.
showing_in() { reader showing "$1" 2>/dev/null || true; }

screen_reader_reads_and_drives_tavelin() {
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
  start_accessibility_bus
  write_config 17 6144 "true"
  start_tavelin
  wait_for "Tavelin on the accessibility bus" 10 reader windows

  # Only the window on screen offers its "Grid": not the hidden typing window.
  show_window
  wait_for "the typing window's Grid" 5 reader showing Grid
  xdotool key Escape
  wait_for "the typing window to go" 5 typing_window_gone
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the General pane's Grid" 5 reader showing Grid
  local grids; grids=$(showing_in Grid)
  [[ $grids == "Tavelin Settings" ]] || fail "Grid is showing in: $(echo "$grids" | paste -sd,)"

  # A sequence added by setting its keys through the tree and pressing Save
  # by its action, as voice control does, then typed.
  wait_for "the settings window to have the keys" 5 settings_window_active
  xdotool key ctrl+2
  wait_for "the Sequences pane's Add" 5 reader showing Add
  reader press Add || fail "Add could not be pressed"
  sheet_shown() { xdotool search --onlyvisible --name '^new sequence$'; }
  wait_for "the editor sheet" 5 sheet_shown
  wait_for "the Keys field" 5 reader showing Keys
  reader set-text Keys zq || fail "the Keys field took no text"
  save_enabled() { reader press Save; }
  wait_for "Save to be pressed" 5 save_enabled
  type_saved_sequence zq
  wait_for "the sequence to fire" 5 grep -q "fire zq" "$log"
}
