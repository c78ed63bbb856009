# Where Tavelin keeps its files: the XDG base directories, files of an
# earlier version moved over, and a runtime folder others can write to
# refused.

# A first start in an empty home makes the configuration and the log at
# their XDG places, the runtime folder private, and nothing under ~/Library.
fresh_home_uses_xdg_places() {
  start_tavelin
  [[ -f $config ]] || fail "no configuration at $config"
  # How many sequences depends on the roles this machine's applications fill.
  grep -qE "  info   Config $config · [0-9]+ sequences · 0 global keys" "$log" || fail "the configuration read is not $config"
  [[ $(stat -c %a "$guard_dir") == 700 ]] || fail "the runtime folder $guard_dir is not private"
  [[ -S $guard_dir/$DISPLAY.socket ]] || fail "no socket in $guard_dir"
  [[ ! -e $HOME/Library ]] || fail "a ~/Library was made: $(find "$HOME/Library")"
  ! grep -q "Moved the\|Left the old" "$log" || fail "a move was reported with nothing to move"
}

# A configuration and a log at the old places move to the new ones on the
# first start; the log says from where to where, and the bindings work.
old_library_files_are_moved() {
  write_config 17 6144 "echo moved > \\\"\$HOME/global.txt\\\""
  local old_dir="$HOME/Library/Application Support/Tavelin" old_log="$HOME/Library/Logs/Tavelin.log"
  mkdir -p "$HOME/Library/Application Support" "$HOME/Library/Logs"
  mv "$config_dir" "$old_dir"
  rmdir "$HOME/.config"
  echo "2024-05-17 08:03:09.042  info   a line of an earlier run" >"$old_log"
  local term; term=$(start_xterm termA 300)
  start_tavelin
  [[ $(head -n 1 "$log") == *"a line of an earlier run" ]] || fail "the old log's lines are not at the head of the new one"
  grep -q "  info   Moved the log from $old_log to $log\.$" "$log" || fail "the log's move was not reported"
  grep -q "  info   Moved the config from $old_dir/config.json to $config\.$" "$log" || fail "the config's move was not reported"
  grep -q "  info   Config $config · 3 sequences · 1 global keys" "$log" || fail "the moved configuration was not read"
  [[ ! -e $old_dir && ! -e $old_log ]] || fail "the old files are still there"

  activate "$term"
  show_window
  xdotool type --delay 30 wh
  wait_for "the left half" 5 left_half_after_wh "$term" 700 720
  xdotool key ctrl+alt+t
  wait_for "the global key's command" 5 grep -q moved "$HOME/global.txt"
}

# A runtime folder other users may write to, or a link, is refused before
# anything else happens, with a sentence saying why.
open_runtime_folder_is_refused() {
  write_config 17 6144 "true"
  mkdir -m 777 "$guard_dir" && chmod 777 "$guard_dir"
  local status=0
  timeout 20 "$tavelin" >"$work/tavelin.out" 2>&1 || status=$?
  ((status == 1)) || fail "an open runtime folder ended Tavelin with $status"
  grep -q "^tavelin: $guard_dir is open to other users (mode 0777)" "$work/tavelin.out" || fail "no sentence for an open folder"

  rmdir "$guard_dir"
  mkdir -m 700 "$work/elsewhere"
  ln -s "$work/elsewhere" "$guard_dir"
  status=0
  timeout 20 "$tavelin" >"$work/tavelin.out" 2>&1 || status=$?
  ((status == 1)) || fail "a linked runtime folder ended Tavelin with $status"
  grep -q "^tavelin: $guard_dir is a symbolic link" "$work/tavelin.out" || fail "no sentence for a link"
  [[ ! -e $log ]] || fail "a refused start wrote to the log"
}
