# Shortcuts inside Tavelin's own windows, written with Ctrl as Linux
# applications have them. The global chords keep their stored modifiers.

# In the typing window: Ctrl+2, Ctrl+3 and Ctrl+1 switch the layout (saved in
# the file), Ctrl+, takes it down for the settings, and Ctrl+Q quits.
typing_window_shortcuts() {
  write_config 17 6144 "true"
  start_tavelin
  show_window
  local digit layout
  for digit in 2 3 1; do
    case $digit in 1) layout=compact ;; 2) layout=grid ;; 3) layout=list ;; esac
    xdotool key "ctrl+$digit"
    wait_for "the $layout layout in the file" 5 grep -q "\"view_type\": \"$layout\"" "$config"
    tavelin_window_shown >/dev/null || fail "ctrl+$digit took the typing window down"
  done
  settings_by_ctrl_comma
  xdotool key ctrl+w
  wait_for "the settings window to close" 5 settings_window_gone
  show_window
  xdotool key ctrl+q
  wait_for "Tavelin to quit" 5 sh -c "! kill -0 $tavelin_pid"
  grep -q "── Tavelin stopped ──" "$log" || fail "no stop line"
}

# In the settings window: Ctrl+Tab moves to the next tab (Sequences, whose
# first control is Add), Escape in the editor sheet closes the sheet alone,
# Escape then closes the window, and Ctrl+W closes it too.
settings_window_shortcuts() {
  write_config 17 6144 "true"
  start_tavelin
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  xdotool key ctrl+1 ctrl+Tab
  # From the tabs, Tab reaches "Add" on the Sequences tab, and only there.
  xdotool key Tab space
  sheet_shown() { xdotool search --onlyvisible --name '^new sequence$'; }
  wait_for "the editor sheet of the Sequences tab" 5 sheet_shown
  # Pressed before the sheet has the keys, Escape would rightly go to the
  # window behind it.
  sheet_active() { is_active "$(sheet_shown | head -n 1)"; }
  wait_for "the sheet to have the keys" 5 sheet_active
  xdotool key Escape
  sheet_gone() { ! sheet_shown; }
  wait_for "the sheet to close" 5 sheet_gone
  settings_window_shown >/dev/null || fail "Escape in the sheet closed the settings window"
  wait_for "the settings window to have the keys again" 5 settings_window_active
  xdotool key Escape
  wait_for "Escape to close the settings window" 5 settings_window_gone
  kill -0 "$tavelin_pid" || fail "Escape ended Tavelin"

  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window again" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  xdotool key ctrl+w
  wait_for "Ctrl+W to close the settings window" 5 settings_window_gone
}
