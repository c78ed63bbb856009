# Commands bound to sequences, run by the real program: output without end,
# commands that never end, and output that looks like log lines.

write_commands_config() {
  write_sequences_config '{"id": "c1", "keys": "yy", "description": "Endless output", "action": {"kind": "command", "command": "yes | head -c 300000000"}},
    {"id": "c2", "keys": "ll", "description": "Long sleep", "action": {"kind": "command", "command": "echo $$ >> \"$HOME/sleepers\"; exec sleep 1000"}},
    {"id": "c3", "keys": "zz", "description": "Left running", "action": {"kind": "command", "command": "sleep 1001 & echo $! >> \"$HOME/sleepers\""}},
    {"id": "c4", "keys": "dd", "description": "Date", "action": {"kind": "command", "command": "date > \"$HOME/date.txt\""}},
    {"id": "c5", "keys": "ff", "description": "Forger", "action": {"kind": "command", "command": "printf '"'"'x\\n2026-01-01 00:00:00.000  error  forged\\033[31m'"'"'"}}'
}

fire() {  # KEY KEY
  xdotool key --delay 0 alt+space "$1" "$2"
  wait_for "the typing window to go after $1$2" 5 typing_window_gone
}

sleepers_written() { (($(lines_in "$HOME/sleepers") >= $1)); }

# Endless output keeps the memory small and says how much was dropped; two
# commands that never end hold up nothing; one that leaves a child behind
# reports when its shell ends; output cannot forge a log line; quitting names
# what still runs and does not wait for it.
commands_side_by_side() {
  write_commands_config
  start_tavelin
  # Whatever happens, the sleepers end with the scenario.
  kill_sleepers() { [[ -f $HOME/sleepers ]] && xargs kill <"$HOME/sleepers" 2>/dev/null; true; }
  trap 'kill_sleepers; cleanup' EXIT

  fire y y
  wait_for "the endless output to end" 60 grep -q "ran Command: \"yes | head -c 300000000\"" "$log"
  local peak; peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$tavelin_pid/status")
  echo "peak resident memory with 300 MB of output: $peak kB"
  ((peak < 100 * 1024)) || fail "the peak resident memory was $peak kB"
  grep -q "ran Command: \"yes | head -c 300000000\" · …y\\\\ny.* (299934464 earlier bytes dropped)$" "$log" ||
    fail "the ran line does not say how much was dropped"

  fire l l
  fire l l
  wait_for "both sleepers" 5 sleepers_written 2
  fire z z
  wait_for "the left-running command's ran line" 5 grep -q "ran Command: \"sleep 1001 & echo" "$log"
  fire d d
  wait_for "the date while two commands sleep" 5 test -s "$HOME/date.txt"
  (($(grep -c "started Command: " "$log") == 5)) || fail "not every start was logged"

  fire f f
  wait_for "the forger's ran line" 5 grep -q "ran Command: \"printf" "$log"
  grep -q "^2026-01-01 00:00:00.000  error  forged" "$log" && fail "a command's output forged a log line"
  grep -q $'\033' "$log" && fail "a terminal escape reached the log"

  kill -TERM "$tavelin_pid"
  wait_for "Tavelin to stop" 10 sh -c "! kill -0 $tavelin_pid"
  (($(grep -c "Still running at quit, left to finish on its own: Command: \"echo \$\$ >> " "$log") == 2)) ||
    fail "the two sleepers were not named at quit"
  [[ $(tail -n 1 "$log") == *"── Tavelin stopped ──" ]] || fail "no stop line"
  kill_sleepers
}
