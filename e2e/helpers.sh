# Shell helpers shared by the end-to-end runs (e2e/run.sh, e2e/sway/run.sh)
# and bench/desktop.sh; sourced, never run. The sourcing script defines
# fail MESSAGE, which ends the run.

# wait_for DESCRIPTION SECONDS COMMAND...: polls until COMMAND succeeds.
wait_for() {
  local what=$1 seconds=$2; shift 2
  local deadline=$(($(date +%s%N) + seconds * 1000000000))
  until "$@" >/dev/null 2>&1; do
    (($(date +%s%N) < deadline)) || fail "timed out waiting for $what"
    sleep 0.01
  done
}

# openbox_config FILE: an openbox configuration with no key or mouse bindings
# of its own (the chord is the program's under test) and new windows focused.
openbox_config() {
  mkdir -p "$(dirname "$1")"
  cat >"$1" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
XML
}

# tavelin_config SEQUENCES GLOBAL_KEYS [VIEW_TYPE]: a whole configuration on
# stdout, Alt+Space as the chord; SEQUENCES and GLOBAL_KEYS are JSON objects,
# comma-separated, taken as they stand.
tavelin_config() {
  cat <<JSON
{
  "sequences": [
    $1
  ],
  "global_keys": [
    $2
  ],
  "activation_hotkey": {"key_code": 49, "modifiers": 2048},
  "main_window": {"width": 600, "height": 400},
  "settings_window": {"width": 600, "height": 500},
  "view_type": "${3:-compact}",
  "terminal": "com.apple.Terminal"
}
JSON
}

# install_config FILE SEQUENCES GLOBAL_KEYS [VIEW_TYPE]: written beside FILE
# and renamed over it, as an editor saves, so a watcher never reads half.
install_config() {
  local file=$1; shift
  mkdir -p "$(dirname "$file")"
  tavelin_config "$@" >"$file.new"
  mv "$file.new" "$file"
}

# stop_started: ends every process in pids, last started first, waits for
# every child and removes the work folder.
stop_started() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# install_missing PACKAGE...: installs from Debian those not yet installed
# (with sudo when not root); the benchmarks bring their peers this way.
install_missing() {
  local p missing=() sudo=
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "installing ${missing[*]}" >&2
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
