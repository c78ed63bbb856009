# The terminals of this desktop, installed from Debian: the Terminal pane
# lists each by the name its desktop entry gives, and a terminal action runs
# in each, leaving the window open at an interactive shell.

# A configuration whose "tt" hands COMMAND to the terminal ID: the shared
# one-sequence configuration, made a terminal action (before Tavelin starts).
write_terminal_config() {  # ID COMMAND
  write_sequence_config tt "$2"
  sed -i -e 's/"kind": "command"/"kind": "terminalCommand"/' \
    -e "s/\"terminal\": \"com.apple.Terminal\"/\"terminal\": \"$1\"/" "$config"
}

# Every terminal entry of this machine is in the pane's list under its Name;
# the terminals of another system are not.
terminals_listed_by_name() {
  write_terminal_config com.apple.Terminal true
  start_tavelin
  "$tavelin" >/dev/null 2>&1
  wait_for "the settings window" 5 settings_window_shown
  wait_for "the settings window to have the keys" 5 settings_window_active
  xdotool key ctrl+4
  wait_for "the terminal list in the log" 5 grep -q "Terminals listed: " "$log"
  local listed; listed=$(grep "Terminals listed: " "$log" | tail -n 1)
  local entry name found=0
  for entry in /usr/share/applications/*.desktop; do
    grep -q '^Categories=.*TerminalEmulator' "$entry" || continue
    grep -q '^NoDisplay=true' "$entry" && continue
    name=$(grep -m 1 '^Name=' "$entry" | cut -d= -f2-)
    [[ $listed == *": $name,"* || $listed == *", $name,"* || $listed == *", $name." || $listed == *": $name." ]] ||
      fail "$name ($entry) is not listed: $listed"
    found=$((found + 1))
  done
  ((found > 0)) || fail "no terminal entries on this machine"
  [[ $listed != *"Apple Terminal"* && $listed != *"iTerm2"* ]] || fail "another system's terminal is listed: $listed"
  echo "$listed"
}

# The terminal ID, with windows of CLASS, runs the command, and its window
# stays open at the login shell the command hands over to.
runs_in_terminal() {  # ID CLASS
  local id=$1 class=$2
  # A shell that reads no user's start-up files: alacritty hands its shell the
  # HOME of the password database, whose dotfiles are the machine's, not ours.
  export SHELL=/bin/sh LIBGL_ALWAYS_SOFTWARE=1
  # Written to a path spelled out: alacritty gives its shell the HOME of the
  # password database, not the one it was started with.
  write_terminal_config "$id" "echo tavelin-ok > $HOME/x"
  start_tavelin
  show_window
  xdotool type --delay 30 tt
  wait_for "the ran line" 10 grep -q 'ran Terminal: "echo tavelin-ok' "$log"
  terminal_window() { xdotool search --onlyvisible --class "$class"; }
  wait_for "a $class window" 20 terminal_window
  wait_for "the command's file" 20 grep -q tavelin-ok "$HOME/x"
  # Every process that lives in the window, the terminal first.
  local window; window=$(terminal_window | head -n 1)
  local pid; pid=$(xdotool getwindowpid "$window")
  login_shell() { ps -o args= --ppid "$pid" | grep -qx -- "$SHELL -l"; }
  wait_for "the interactive shell after the command" 10 login_shell
  xdotool getwindowname "$window" >/dev/null || fail "the $class window closed"
  terminal_window >/dev/null || fail "the $class window closed"
}

# A second action goes to the running process: a new window of the same
# terminal process, not a second terminal.
runs_again_in_the_same_process() {  # CLASS
  local class=$1 first; first=$(xdotool search --onlyvisible --class "$class" | head -n 1)
  local pid; pid=$(xdotool getwindowpid "$first")
  rm -f "$HOME/x"
  show_window
  xdotool type --delay 30 tt
  wait_for "the command's file again" 20 grep -q tavelin-ok "$HOME/x"
  two_windows() { (($(xdotool search --onlyvisible --class "$class" | wc -l) >= 2)); }
  wait_for "a second $class window" 20 two_windows
  local window
  for window in $(xdotool search --onlyvisible --class "$class"); do
    [[ $(xdotool getwindowpid "$window") == "$pid" ]] || fail "a second $class process opened window $window"
  done
}

terminal_runs_in_xterm() { runs_in_terminal debian-xterm XTerm; }
terminal_runs_in_lxterminal() { runs_in_terminal lxterminal Lxterminal; }
terminal_runs_in_kitty() { runs_in_terminal net.kovidgoyal.kitty kitty && runs_again_in_the_same_process kitty; }
terminal_runs_in_alacritty() { runs_in_terminal org.alacritty Alacritty && runs_again_in_the_same_process Alacritty; }
