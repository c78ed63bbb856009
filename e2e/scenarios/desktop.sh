# How Tavelin meets the desktop it starts on: a desktop that holds the
# activation chord itself (stock window managers bind Alt+Space), shown in
# the settings at once rather than only in the log.

# ALT+SPACE held by another client, then Tavelin started with APPEARANCE.
chord_taken_at_start() {  # APPEARANCE
  write_config 17 6144 "true"
  sed -i "s/\"view_type\": \"compact\"/\"view_type\": \"compact\", \"appearance\": \"$1\"/" "$config"
  "$hold_chord" 20 8 >"$work/hold.out" &  # Space with Mod1 (Alt)
  pids+=($!)
  wait_for "the rival grab" 5 grep -q held "$work/hold.out"
  start_tavelin
  wait_for "the settings window" 5 settings_window_shown
  grep -q "blocked · Alt+Space is taken by another program. Opening the settings on General." "$log" ||
    fail "no line saying why the settings opened"
  grep -q "blocked · Alt+Space is taken by another program\.$" "$log" || fail "no conflict line"
  # The General tab in front: its chord field, recorded from, shows the chord.
  wait_for "the settings window to have the keys" 5 settings_window_active
  if [[ -n ${TAVELIN_E2E_SHOTS:-} ]]; then
    mkdir -p "$TAVELIN_E2E_SHOTS"
    local window; window=$(settings_window_shown | head -n 1)
    "$(dirname "$hold_chord")/tavelin_e2e_grab_window" "$window" "$TAVELIN_E2E_SHOTS/chord-taken-$1.png" ||
      fail "no screenshot"
  fi
  # Only once: the chord comes back and is taken again on a hand edit, and
  # the window, closed meanwhile, stays closed.
  xdotool key ctrl+w
  wait_for "the settings window to close" 5 settings_window_gone
  local before; before=$(grep -c "hotkeys " "$log")
  write_config 16 6144 "true"
  registered_again() { (($(grep -c "hotkeys " "$log") > before)); }
  wait_for "the re-registration" 5 registered_again
  settings_window_gone || fail "the settings opened a second time"
}
chord_taken_at_start_dark() { chord_taken_at_start dark; }
chord_taken_at_start_light() { chord_taken_at_start light; }

# A chord that can be had opens nothing.
free_chord_opens_nothing() {
  write_config 17 6144 "true"
  start_tavelin
  settings_window_gone || fail "the settings opened"
  grep -q "Opening the settings" "$log" && fail "a start with a working chord opened the settings"
  return 0
}
