# A headless sway for one scenario, sourced by run.sh. Sway refuses to run as
# root, so as root everything on the desktop runs as an unprivileged user of
# its own; as anyone else, as that user. Every process started is waited on.
# Sets: work, as_user (prefix for a command on the desktop), swaysock,
# wayland_display, pids (killed last-first by stop_session).

e2e_user=tavelin-e2e
pids=()

fail() {
  echo "e2e sway $scenario: $*" >&2
  for f in "$work"/state/tavelin/tavelin.log "$work"/tavelin.out "$work"/sway.log; do
    [[ -s $f ]] && sed "s|^|  $(basename "$f"): |" "$f" | tail -40 >&2
  done
  exit 1
}

# wait_for, install_config
source "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"

start_session() {
  work=$(mktemp -d /tmp/tavelin-sway-XXXXXX)
  chmod 755 "$work"
  if [[ $(id -u) -eq 0 ]]; then
    # Parallel tests may both find the user missing: one adds it.
    (
      flock 9
      id -u "$e2e_user" >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$e2e_user"
    ) 9>/tmp/tavelin-e2e-user.lock
    local uid gid
    uid=$(id -u "$e2e_user") gid=$(id -g "$e2e_user")
    as_user=(setpriv --reuid="$uid" --regid="$gid" --init-groups)
    owner=$uid:$gid
  else
    as_user=()
    owner=$(id -u):$(id -g)
  fi
  mkdir -p "$work/home" "$work/run" "$work/config" "$work/state" "$work/bin"
  chmod 700 "$work/run"
  chown -R "$owner" "$work/home" "$work/run" "$work/config" "$work/state"
  user_env=(env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
            XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS="$work/data"
            PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 SHELL=/bin/sh)
  cat >"$work/sway.conf" <<'CONF'
default_border none
default_floating_border none
focus_follows_mouse no
xwayland enable
output HEADLESS-1 resolution 1440x900 position 0 0
CONF
  # More lines from the caller (the benchmark's refresh rate, for one).
  [[ -z ${sway_config_more:-} ]] || printf '%s\n' "$sway_config_more" >>"$work/sway.conf"
  "${as_user[@]}" "${user_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  pids+=("$sway_pid")
  local deadline=$(($(date +%s%N) + 20 * 1000000000))
  until swaysock=$(compgen -G "$work/run/sway-ipc.*.sock" | head -1) && [[ -n $swaysock ]] &&
        swaymsg_ -t get_version >/dev/null 2>&1; do
    kill -0 "$sway_pid" 2>/dev/null || fail "sway did not start"
    (($(date +%s%N) < deadline)) || fail "sway did not answer on its socket"
    sleep 0.01
  done
  wayland_display=$(cd "$work/run" && compgen -G "wayland-*" | grep -v lock | head -1)
  [[ -n $wayland_display ]] || fail "sway made no Wayland socket"
  desktop_env=("${user_env[@]}" WAYLAND_DISPLAY="$wayland_display" SWAYSOCK="$swaysock")
}

xdisplay() {  # the XWayland display sway keeps for its X clients
  local lock
  for lock in /tmp/.X*-lock; do
    [[ $(tr -d ' \0' <"$lock" 2>/dev/null) == "$sway_pid" ]] && { basename "$lock" | sed 's/^\.X\([0-9]*\)-lock$/:\1/'; return 0; }
  done
  return 1
}

# A command on the desktop as its user, in the foreground.
on_desktop() { "${as_user[@]}" "${desktop_env[@]}" "$@"; }
swaymsg_() { "${as_user[@]}" "${user_env[@]}" SWAYSOCK="$swaysock" swaymsg "$@"; }

# start_client NAME COMMAND...: a desktop client in the background.
start_client() {
  local name=$1; shift
  # exec: the process waited on and signalled is the client itself.
  (exec "${as_user[@]}" "${desktop_env[@]}" "$@" >"$work/$name.out" 2>&1) &
  pids+=("$!")
}

stop_session() {
  [[ -n ${work:-} ]] || return 0
  if [[ -n ${sway_pid:-} ]] && kill -0 "$sway_pid" 2>/dev/null; then swaymsg_ exit >/dev/null 2>&1 || true; fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
