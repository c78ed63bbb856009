# Through the accessibility bus (helpers in reader.sh): the tray panel, a
# popup, yet a window a screen reader finds while it is open; and a result
# line spoken where the eye may not be looking.

tray_panel_is_read_and_driven_by_a_screen_reader() {
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
  start_accessibility_bus
  write_config 17 6144 "true"
  start_tray
  start_tavelin
  wait_for "Tavelin on the accessibility bus" 10 reader windows
  wait_for "the icon in the tray" 10 tray_icon
  ! reader showing "Open Tavelin" >/dev/null || fail "the closed panel's rows are showing"

  xdotool mousemove --window "$(tray_icon)" 8 8 click 1
  wait_for "the panel's rows on the bus" 5 reader showing "Open Tavelin"
  local where; where=$(reader showing "Quit Tavelin")
  [[ $where == Tavelin ]] || fail "Quit Tavelin is showing in: $where"
  reader windows | grep -qP '^frame\tTavelin\tshowing$' || fail "the panel is no window: $(reader windows | paste -sd,)"

  # The keys move the highlight, which a reader meets as the focus.
  xdotool key Down Down
  highlight() { [[ $(reader focused) == "Settings…" ]]; }
  wait_for "Settings… to have the focus" 5 highlight

  # A row pressed by its action, as voice control does.
  reader press "About Tavelin" || fail "About Tavelin could not be pressed"
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the About pane" 5 reader showing "Privacy Policy"
  ! reader showing "Open Tavelin" >/dev/null || fail "the panel's rows are showing after it closed"
}

# A result is announced once: the status bar's new name reaches the bus as
# one event a reader hears, with the sentence in it.
a_result_is_announced_to_a_screen_reader() {
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
  start_accessibility_bus
  write_config 17 6144 "true"
  start_tavelin
  wait_for "Tavelin on the accessibility bus" 10 reader windows
  # Started itself, not through the function, so that $! is the listener.
  /usr/bin/python3 "$(dirname "$0")/atspi_reader.py" listen object:property-change:accessible-name \
    >"$work/heard.log" 2>&1 &
  pids+=($!)
  wait_for "the listener" 5 grep -q '^listening$' "$work/heard.log"

  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the Width field" 5 reader showing Width
  reader set-text Width 720 || fail "the Width field took no text"
  reader set-text Height 480 || fail "the Height field took no text"
  reader press Apply || fail "Apply could not be pressed"
  heard() { grep -P '^object:property-change:accessible-name\tstatus bar\t.*Window is now 720×480\.' "$work/heard.log"; }
  wait_for "the result to be announced" 5 heard
  sleep 0.5
  (($(heard | wc -l) == 1)) || fail "the result was announced $(heard | wc -l) times"
}
