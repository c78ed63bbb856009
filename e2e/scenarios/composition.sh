# `tavelin --show` and `tavelin --settings`: what a desktop's own shortcut
# runs where the chord cannot be Tavelin's. They ask the running copy and
# never start one.

# With no copy running, each says so in one line, fails, and starts nothing;
# with one, --show brings up the typing window with the keys and --settings
# the settings window, and the asking copy leaves at once with status 0.
show_and_settings_ask_the_running_copy() {
  write_config 17 6144 "true"
  local option status
  for option in --show --settings; do
    status=0
    timeout 20 "$tavelin" "$option" >"$work/ask.out" 2>&1 || status=$?
    ((status == 1)) || fail "$option with no copy running ended with $status"
    [[ $(wc -l <"$work/ask.out") == 1 ]] && grep -q "not running" "$work/ask.out" ||
      fail "$option with no copy running said: $(cat "$work/ask.out")"
  done
  [[ ! -e $log ]] || fail "asking started a copy: $(cat "$log")"

  local term; term=$(start_xterm termA 300)
  start_tavelin
  activate "$term"
  "$tavelin" --show >"$work/ask.out" 2>&1 || fail "--show failed: $(cat "$work/ask.out")"
  [[ ! -s $work/ask.out ]] || fail "--show said: $(cat "$work/ask.out")"
  wait_for "the typing window" 5 tavelin_window_shown
  xdotool key Escape
  wait_for "the typing window to go" 5 typing_window_gone
  wait_for "the focus back on the terminal" 5 is_active "$term"

  "$tavelin" --settings >"$work/ask.out" 2>&1 || fail "--settings failed: $(cat "$work/ask.out")"
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  (($(grep -c "started ──" "$log") == 1)) || fail "a second run started beside the first"
  xdotool key ctrl+q
  wait_for "Tavelin to quit" 5 sh -c "! kill -0 $tavelin_pid"
  status=0
  wait "$tavelin_pid" || status=$?
  ((status == 0)) || fail "Tavelin ended with $status"
  [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "the log does not end with the stop line"
}
