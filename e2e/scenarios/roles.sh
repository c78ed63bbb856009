# What this desktop gives Tavelin: the programs a first start names, and the
# capabilities the Permissions pane shows, probed for real.

# A first start names the entries this desktop's mimeapps.list and
# categories choose for each role, and leaves out the role nothing fills.
first_start_names_desktop_programs() {
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_DATA_DIRS=$work/system-data
  local applications=$XDG_DATA_HOME/applications
  mkdir -p "$applications" "$XDG_CONFIG_HOME" "$XDG_DATA_DIRS/applications" "$work/bin"
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/role-program" && chmod +x "$work/bin/role-program"
  entry() {  # ID NAME EXTRA
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %%u\n%b' "$2" "$work/bin/role-program" "$3" \
      >"$applications/$1.desktop"
  }
  entry test-browser "Test Browser" 'MimeType=x-scheme-handler/https;\n'
  entry test-files "Test Files" 'MimeType=inode/directory;\n'
  entry test-mail "Test Mail" 'MimeType=x-scheme-handler/mailto;\n'
  entry test-editor "Test Editor" 'MimeType=text/plain;\n'
  entry test-calculator "Test Calculator" 'Categories=Utility;Calculator;\n'
  printf '[Default Applications]\nx-scheme-handler/https=test-browser.desktop\ninode/directory=test-files.desktop\nx-scheme-handler/mailto=test-mail.desktop\ntext/plain=test-editor.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
  start_tavelin
  local pair
  for pair in "Web browser:test-browser" "Files:test-files" "Mail:test-mail" "Text editor:test-editor" \
    "Calculator:test-calculator"; do
    grep -q "\"description\": \"${pair%%:*}\"" "$config" || fail "no ${pair%%:*} in the first defaults"
    grep -q "\"identifier\": \"${pair#*:}\"" "$config" || fail "${pair#*:} is not in the first defaults"
  done
  ! grep -q 'com\.apple\.\(Safari\|finder\|mail\|TextEdit\|calculator\|Notes\)' "$config" ||
    fail "the first defaults name another system's applications: $(grep -o 'com\.apple\.[A-Za-z]*' "$config" | sort -u)"
  grep -q "The first defaults leave out what no application on this desktop does: Notes." "$log" ||
    fail "no line about the role left out"
  grep -q '"terminal": "com.apple.Terminal"' "$config" || fail "the terminal is not the desktop's default terminal"
}

# Window control follows the window manager: killed, the next poll (3 s)
# blocks it; back, it is granted again.
window_control_follows_the_window_manager() {
  start_tavelin
  wait_for "both capabilities" 5 grep -q "granted globalKeys, windowControl" "$log"
  kill -KILL "$openbox_pid"
  wait "$openbox_pid" 2>/dev/null || true
  wait_for "window control blocked within a poll" 4 grep -q "blocked windowControl" "$log"
  grep -q "blocked globalKeys" "$log" && fail "global keys went with the window manager"
  openbox --config-file "$work/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  pids+=("$openbox_pid")
  wait_for "window control granted again" 5 grep -q 'granted windowControl' "$log"
}

# Without a window manager at start, Tavelin opens its settings on the
# Permission tab by itself.
missing_window_manager_opens_permissions() {
  kill -KILL "$openbox_pid"
  wait "$openbox_pid" 2>/dev/null || true
  start_tavelin
  grep -q "granted globalKeys" "$log" || fail "global keys were not granted"
  wait_for "the settings window" 10 settings_window_shown
}
