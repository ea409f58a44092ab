#!/usr/bin/env bash
# Runs a command inside a private test environment and tears it down again:
#   - HOME, XDG_RUNTIME_DIR and TMPDIR in a fresh folder for this run;
#   - a PulseAudio daemon with only a null sink (the audio output);
#   - Xvfb at 1920x1080, depth 24, with the openbox window manager (full screen
#     and focus need one);
#   - a private D-Bus session bus with an unlocked gnome-keyring (the secret
#     service behind the secure store).
# Every service is started by pid and stopped by pid; nothing outlives the run.
#
#   scripts/test-env.sh ctest --test-dir build
set -euo pipefail

if [ "$#" -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/kiv-test-env.XXXXXX")"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg" TMPDIR="$work/tmp"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Never let libdbus autolaunch a bus of its own (it would open a keyring
# prompt on the virtual screen and hang).
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS="disabled:"

pids=()
cleanup() {
  local rc=$?
  for (( i=${#pids[@]}-1; i>=0; i-- )); do
    kill "${pids[$i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT INT TERM

wait_until() { # seconds description command...
  local seconds=$1 what=$2; shift 2
  local deadline=$(( $(date +%s) + seconds ))
  until "$@" >/dev/null 2>&1; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "test-env: $what did not come up within ${seconds}s" >&2
      return 1
    fi
    sleep 0.05
  done
}

# 1. Audio: PulseAudio with a null sink, no hardware, no D-Bus.
pulseaudio --daemonize=no -n --exit-idle-time=-1 --log-target="file:$work/pulse.log" \
  --load="module-native-protocol-unix" \
  --load="module-null-sink sink_name=kiv_null sink_properties=device.description=Kiv-Null" \
  --load="module-always-sink" >/dev/null 2>&1 &
pids+=($!)
wait_until 60 "PulseAudio" pactl info

# 2. Display at depth 24 on a free display number, then the window manager.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_until 60 "Xvfb" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_until 60 "openbox" wm_ready

# 3. A private session bus and an unlocked keyring on it.
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_until 60 "the D-Bus session bus" test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus")"
printf '%s' "${KIV_TEST_KEYRING_PASSWORD:-kiv-test-keyring}" |
  gnome-keyring-daemon --foreground --unlock --components=secrets >"$work/keyring.log" 2>&1 &
pids+=($!)
secrets_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q 'boolean true'
}
wait_until 60 "gnome-keyring's secret service" secrets_ready

export KIV_TEST_ENV=1
set +e
"$@"
rc=$?
set -e
exit "$rc"
