# The programs of this desktop reached through Tavelin's own controls: "Send
# a test" in each installed terminal, every button of the Permissions pane,
# and each application sequence a first start writes.

# A login shell that notes each start in $work/shell.log, then is /bin/sh.
# Terminals hand the test line to the user's login shell, which replaces
# itself with an interactive one: the first note holds the test line, the
# second ("-l") says the command ended and the window went on to a prompt.
recording_shell() {
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> %s\nexec /bin/sh "$@"\n' "$work/shell.log" >"$work/bin/record-shell"
  chmod +x "$work/bin/record-shell"
  export SHELL=$work/bin/record-shell
}

# "Send a test" in the Terminal pane opens the chosen terminal: each
# installed X11 terminal in turn is made the default in the configuration
# file, and its window shows, its shell runs the test line and stays open at
# a prompt. Wayland-only terminals (foot) have no place on this X display.
send_a_test_opens_each_terminal() {
  recording_shell
  # kitty and alacritty draw with OpenGL: mesa's software renderer.
  export LIBGL_ALWAYS_SOFTWARE=1
  write_config 17 6144 "true"
  local pair id class window pid
  for pair in debian-xterm:XTerm lxterminal:Lxterminal net.kovidgoyal.kitty:kitty org.alacritty:Alacritty \
    rxvt-unicode:URxvt st:st-256color qterminal:qterminal xfce4-terminal:Xfce4-terminal; do
    id=${pair%%:*} class=${pair#*:}
    sed -i "s/\"terminal\": \"[^\"]*\"/\"terminal\": \"$id\"/" "$config"
    rm -f "$work/shell.log" "$log"
    # Started afresh for each, the settings window has the keys at its tabs:
    # from there Browse…, then Send a test.
    start_tavelin
    "$tavelin" >/dev/null 2>&1
    wait_for "the settings window" 5 settings_window_shown
    wait_for "the settings window to have the keys" 5 settings_window_active
    xdotool key ctrl+4 Tab Tab space
    wait_for "the test sent to $id" 5 grep -q "ran Terminal: \"echo 'Tavelin: terminal actions open here.'\"" "$log"
    terminal_window() { xdotool search --onlyvisible --class "^$class\$"; }
    wait_for "a $class window" 20 terminal_window
    wait_for "the test line run in $id" 20 grep -q "^-lc echo 'Tavelin: terminal actions open here.'" "$work/shell.log"
    wait_for "the prompt after the test line in $id" 10 grep -qx -- "-l" "$work/shell.log"
    window=$(terminal_window | head -n 1)
    xdotool getwindowname "$window" >/dev/null || fail "the $class window closed after the test line"
    pid=$(xdotool getwindowpid "$window")
    kill "$pid" "$tavelin_pid"
    window_gone() { ! xdotool getwindowname "$window"; }
    wait_for "the $class window to close" 10 window_gone
    wait "$tavelin_pid" 2>/dev/null || true
  done
}

# Both capabilities blocked at start (another client holds the probe chord,
# and no window manager runs): the Permissions pane opens by itself, and each
# card's "Check again", pressed with the keyboard, asks the desktop about its
# own capability at once; the answer is in the log.
permissions_buttons_check_again() {
  write_config 17 6144 "true"
  # Ctrl+Alt+Shift+Super+Escape: the chord the probe asks the X server for.
  "$hold_chord" ff1b $((4 | 8 | 1 | 64)) >"$work/hold.out" &
  pids+=($!)
  wait_for "the probe chord held by another client" 5 grep -q held "$work/hold.out"
  kill -KILL "$openbox_pid"
  wait "$openbox_pid" 2>/dev/null || true
  start_tavelin
  wait_for "the start-up to find capabilities missing" 5 grep -q "blocked · required permissions are off" "$log"
  wait_for "the settings window" 10 settings_window_shown
  # No window manager: the keyboard focus is given straight to the window.
  local settings; settings=$(settings_window_shown | head -n 1)
  xdotool windowfocus --sync "$settings"
  # From the tabs, the first card's button; the second card's is the next
  # Tab stop (both stay, as both capabilities stay blocked).
  local pair keys=(ctrl+5 Tab)
  for pair in "Global keys:The X server refused a test chord" "Window control:No window manager is running"; do
    xdotool key "${keys[@]}" space
    keys=(Tab)
    wait_for "the ${pair%%:*} card checked again" 5 grep -q "blocked · Checked again: ${pair%%:*}\. ${pair#*:}" "$log"
  done
  (($(grep -c "Checked again" "$log") == 2)) || fail "a press checked more than its own card: $(grep "Checked again" "$log")"
}

# A first start on a desktop of the test's own (its entries, its
# mimeapps.list, its default terminal) names a program for each role, and
# typing each application sequence the first start wrote starts that
# program. The text editor runs in a terminal (Terminal=true), which goes to
# the desktop's default terminal in the way that terminal takes a command.
first_start_sequences_open_their_programs() {
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_DATA_DIRS=$work/system-data
  local applications=$XDG_DATA_HOME/applications bin=$work/only-bin
  mkdir -p "$applications" "$XDG_CONFIG_HOME" "$XDG_DATA_DIRS/applications" "$bin"
  # Each role's program notes its name and arguments.
  local role
  for role in browser files mail editor calculator notes; do
    printf '#!/bin/sh\nprintf "%%s %%s\\n" %s "$*" >> %s\n' "$role" "$work/opened.log" >"$bin/test-$role"
    chmod +x "$bin/test-$role"
  done
  # The desktop's only terminal launcher: it notes what it was handed and
  # runs it, as xdg-terminal-exec does.
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> %s\nexec "$@"\n' "$work/terminal.log" >"$bin/xdg-terminal-exec"
  chmod +x "$bin/xdg-terminal-exec"
  entry() {  # ROLE NAME EXTRA
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %%U\n%b' "$2" "$bin/test-$1" "$3" \
      >"$applications/test-$1.desktop"
  }
  entry browser "Test Browser" 'MimeType=x-scheme-handler/https;\n'
  entry files "Test Files" 'MimeType=inode/directory;\n'
  entry mail "Test Mail" 'MimeType=x-scheme-handler/mailto;\n'
  entry editor "Test Editor" 'MimeType=text/plain;\nTerminal=true\n'
  entry calculator "Test Calculator" 'Categories=Utility;Calculator;\n'
  entry notes "Test Notes" 'Categories=Utility;\nKeywords=notes;jot;\n'
  printf '[Default Applications]\nx-scheme-handler/https=test-browser.desktop\ninode/directory=test-files.desktop\nx-scheme-handler/mailto=test-mail.desktop\ntext/plain=test-editor.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
  # Tavelin sees only these programs on its PATH: none of the machine's
  # terminals stands in for the desktop's default.
  printf '#!/bin/sh\nPATH=%s exec %s "$@"\n' "$bin" "$(realpath "$tavelin")" >"$work/tavelin-here"
  chmod +x "$work/tavelin-here"
  tavelin=$work/tavelin-here
  start_tavelin
  [[ -f $config ]] || fail "the first start wrote no configuration"
  local pair keys
  for pair in c:calculator f:files m:mail n:notes s:browser e:editor; do
    keys=${pair%%:*} role=${pair#*:}
    grep -q "\"identifier\": \"test-$role\"" "$config" || fail "the first defaults do not name test-$role"
    show_window
    xdotool type --delay 30 "$keys"
    wait_for "\"$keys\" to start test-$role" 5 grep -q "^$role " "$work/opened.log"
    wait_for "the typing window to go after \"$keys\"" 5 typing_window_gone
  done
  grep -qx "$bin/test-editor" "$work/terminal.log" ||
    fail "the editor was not handed to the terminal as its own command line: $(cat "$work/terminal.log")"
  (($(wc -l <"$work/opened.log") == 6)) || fail "a sequence started more than its program: $(cat "$work/opened.log")"
}
