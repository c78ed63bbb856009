# Start-up: the chords are held before the windows are drawn.

# The chord and a sequence typed the moment the log says the chords are held,
# while the rest of the start is still running: the typing window comes up
# and takes every key, and the sequence fires. Several fresh starts, since
# the chord lands on a different part of the start each time.
chord_at_start_is_not_lost() {
  write_sequence_config zq "echo fired >> \\\"\$HOME/fired.txt\\\""
  local term; term=$(start_xterm termA 300)
  for round in 1 2 3 4 5; do
    rm -f "$log"
    activate "$term"
    "$tavelin" >"$work/tavelin.out" 2>&1 &
    tavelin_pid=$!
    pids+=($tavelin_pid)
    local deadline=$(($(date +%s) + 20))
    until grep -q "hotkeys " "$log" 2>/dev/null; do
      (($(date +%s) <= deadline)) || fail "round $round: the chords were never held"
      sleep 0.001
    done
    xdotool key --delay 0 alt+space z q
    has_fired() { (($(lines_in "$HOME/fired.txt") >= round)); }
    wait_for "round $round to fire" 5 has_fired
    wait_for "the typing window to go" 5 typing_window_gone
    kill "$tavelin_pid"
    wait "$tavelin_pid" 2>/dev/null || true
  done
  (($(lines_in "$HOME/fired.txt") == 5)) || fail "fired $(lines_in "$HOME/fired.txt") times in 5 starts"
}
