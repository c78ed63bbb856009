# The running copy under abuse: its socket flooded, its main thread stalled
# after a chord, its output closed, unusual signals, its lock file removed.
# Tools come from the environment the test is registered with.

# The running copy's lock or socket, wherever this build keeps them: prints
# the path without its extension.
guard_base() {
  local folder
  for folder in "${XDG_RUNTIME_DIR:-}/tavelin" "/tmp/tavelin-$(id -u)"; do
    [[ -S $folder/$DISPLAY.socket ]] && { echo "$folder/$DISPLAY"; return 0; }
  done
  return 1
}

# A second start hands over: it leaves at once with status 0, and the running
# copy shows its settings.
second_start_hands_over() {
  local status=0
  timeout 20 "$tavelin" >"$work/second.out" 2>&1 || status=$?
  ((status == 0)) && grep -q "already running" "$work/second.out" ||
    fail "the second copy did not hand over ($status: $(cat "$work/second.out"))"
  wait_for "the settings window" 5 settings_window_shown
  (($(grep -c "started ──" "$log") == 1)) || fail "a second run started beside the first"
}

# CPU time (user + system, in clock ticks) the process has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# 1,100 connections held open by the same user, against a copy limited to
# 1,024 open files: it neither spins nor runs out of descriptors, the chord
# still shows the typing window, and once they are gone a second start hands
# over.
socket_flood_leaves_chord_and_hand_over() {
  write_config 17 6144 "true"
  ulimit -S -n 1024
  start_tavelin
  local base; base=$(guard_base) || fail "no socket"
  "$TAVELIN_E2E_FLOOD" "$base.socket" 1100 >"$work/flood.out" 2>&1 &
  local flood=$!
  pids+=($flood)
  wait_for "the flood" 20 grep -q flooding "$work/flood.out"
  local before; before=$(cpu_ticks "$tavelin_pid")
  sleep 2  # a spinning loop shows as CPU time over a while, not at an instant
  local used=$(($(cpu_ticks "$tavelin_pid") - before))
  echo "under the flood: $(cat "$work/flood.out"); $used ticks of CPU in 2 s"
  ((used < 30)) || fail "the copy took $used ticks of CPU in 2 s under the flood"
  show_window
  xdotool key Escape
  wait_for "the typing window to close" 5 typing_window_gone
  kill "$flood"
  wait "$flood" 2>/dev/null || true
  second_start_hands_over
}

# Output into a pipe whose reader has gone (`tavelin 2>&1 | head -1`), then
# SIGUSR1, SIGUSR2 and SIGALRM: each run ends in order, status 0, its log's
# last line the stop line.
broken_pipe_and_stop_signals() {
  write_config 17 6144 "true"
  # Qt's own messages: something written to the closed pipe.
  (QT_LOGGING_RULES="qt.qpa.*=true" "$tavelin" 2>&1 &
   echo $! >"$work/piped.pid"; wait $!; echo $? >"$work/piped.status") | head -n 1 >/dev/null &
  pids+=($!)
  wait_for "the piped copy" 10 test -s "$work/piped.pid"
  tavelin_pid=$(cat "$work/piped.pid")
  pids+=("$tavelin_pid")
  wait_for "the hot keys" 20 grep -q "hotkeys " "$log"
  show_window  # more output, into the pipe nobody reads any more
  xdotool key Escape
  wait_for "the typing window to close" 5 typing_window_gone
  kill -0 "$tavelin_pid" 2>/dev/null || fail "a closed output ended Tavelin (status $(cat "$work/piped.status" 2>/dev/null))"
  kill -TERM "$tavelin_pid"
  wait_for "Tavelin to stop" 10 test -s "$work/piped.status"
  [[ $(cat "$work/piped.status") == 0 ]] || fail "status $(cat "$work/piped.status") after SIGTERM"
  [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "no stop line after the closed output"

  for signal in USR1 USR2 ALRM; do
    rm -f "$log"
    start_tavelin
    kill -"$signal" "$tavelin_pid"
    wait_for "Tavelin to stop on $signal" 10 sh -c "! kill -0 $tavelin_pid"
    local status=0; wait "$tavelin_pid" || status=$?
    ((status == 0)) || fail "SIG$signal ended Tavelin with status $status"
    [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "the log does not end with the stop line after $signal"
  done
}

# The main thread stops for 8 s right after the chord took the keyboard (a
# library preloaded for this test stalls it there): another application has
# the keyboard within 2 s of the chord, and the log says why.
stalled_main_thread_lets_go_of_keyboard() {
  write_config 17 6144 "true"
  LD_PRELOAD=$TAVELIN_E2E_STALL_LIBRARY TAVELIN_E2E_STALL_SECONDS=8 start_tavelin
  xdotool key alt+space
  "$TAVELIN_E2E_TAKE_KEYBOARD" 2 >"$work/take.out" 2>&1 || fail "$(cat "$work/take.out") of the chord"
  echo "another client $(cat "$work/take.out") of the chord"
  wait_for "the stall to end" 20 grep -q "let go of the keyboard" "$log"
}

# A folder cleaner removes the lock file under the running copy: a second
# start still hands over instead of running beside it, and the running copy
# takes its lock again.
removed_lock_still_hands_over() {
  write_config 17 6144 "true"
  start_tavelin
  local base; base=$(guard_base) || fail "no socket"
  rm "$base.lock"
  second_start_hands_over
  kill -0 "$tavelin_pid" || fail "the first copy is gone"
  wait_for "the lock taken again" 10 grep -q "was removed; took it again" "$log"
  [[ -f $base.lock ]] || fail "no lock file after the running copy took it again"
}
