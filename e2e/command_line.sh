#!/usr/bin/env bash
# The command line, without a display:
#   e2e/command_line.sh SCENARIO path/to/tavelin path/to/worked_example.json
set -euo pipefail
scenario=$1 tavelin=$2 example=$3

work=$(mktemp -d /tmp/tavelin-cli-XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset XDG_CONFIG_HOME XDG_STATE_HOME
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY

fail() { echo "command line $scenario: $*" >&2; exit 1; }

# run EXPECTED-STATUS ARGS...: runs tavelin, keeps its output in $out.
run() {
  local expected=$1; shift
  local status=0
  out=$("$tavelin" "$@" 2>&1) || status=$?
  ((status == expected)) || fail "tavelin $* ended with $status, not $expected: $out"
}

help_and_version() {
  run 0 --help
  [[ $out == *"--check <FILE>"* && $out == "Usage: tavelin [options]"* ]] || fail "no usage: $out"
  local files=$'\n\nFiles:\n  Configuration: '$HOME$'/.config/tavelin/config.json\n  Log:           '$HOME/.local/state/tavelin/tavelin.log
  [[ $out == *"$files" ]] || fail "the help does not end with this user's files: $out"
  out=$(XDG_CONFIG_HOME=$work/c XDG_STATE_HOME=relative "$tavelin" --help)
  [[ $out == *"Configuration: $work/c/tavelin/config.json"*"Log:           $HOME/.local/state/tavelin/tavelin.log" ]] ||
    fail "the help does not follow XDG_CONFIG_HOME and ignore a relative XDG_STATE_HOME: $out"
  run 0 --version
  [[ $out =~ ^Tavelin\ .+\ ·\ core\ [0-9.]+$ ]] || fail "no version: $out"
  run 2 --frobnicate
  [[ $out == *"Unknown option 'frobnicate'"* ]] || fail "no word on the unknown option: $out"
  [[ -z $(ls -A "$HOME") ]] || fail "the command line touched the user's files: $(ls -A "$HOME")"
}

check_files() {
  run 0 --check "$example"
  [[ $out == "$example: no problems · 2 sequences · 1 global keys" ]] || fail "$out"

  sed 's/"keys": "wh"/"keys": "sw"/' "$example" >"$work/prefix.json"
  run 1 --check "$work/prefix.json"
  [[ $out == "$work/prefix.json:15:5: 's' (Safari) would fire before 'sw' could be typed." ]] || fail "$out"

  printf '{\n  "sequences": [\n    {"id": "a",,\n' >"$work/broken.json"
  cp "$work/broken.json" "$work/broken.before"
  run 1 --check "$work/broken.json"
  [[ $out =~ ^$work/broken.json:3:16:\ .+ ]] || fail "$out"
  cmp -s "$work/broken.json" "$work/broken.before" || fail "the checked file was changed"
  [[ $(ls "$work") == $'broken.before\nbroken.json\nhome\nprefix.json\nrun' ]] || fail "files appeared: $(ls "$work")"

  run 1 --check "$work/missing.json"
  [[ $out == "$work/missing.json: cannot be read: No such file or directory." ]] || fail "$out"
}

unreachable_display() {
  for display in :59997 nonsense; do
    local status=0
    out=$(DISPLAY=$display "$tavelin" 2>&1) || status=$?
    ((status == 1)) || fail "DISPLAY=$display ended with $status"
    [[ $out == "tavelin: cannot reach the X display \"$display\" named by DISPLAY"* ]] || fail "$out"
  done
}

"$scenario"
echo "command line $scenario: passed"
