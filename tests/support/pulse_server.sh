# shellcheck shell=bash
# shellcheck disable=SC2154  # $tmp comes from e2e_lib.sh, sourced first
# A private PulseAudio server for a script that sources this (after
# e2e_lib.sh, which sets $tmp): a null sink on a socket of its own, run as an
# unprivileged user since the scripts may run as root, as a player's desktop
# runs one, its files in $tmp/pulse (server.log among them). start_pulse
# sets $pulse_pid and exports PULSE_SERVER; started again after the last one
# died, a server comes on the same socket, as a restarted one does;
# stop_pulse ends it.
pulse_pid=""

start_pulse() {
  local pulse=$tmp/pulse
  if [ ! -f "$pulse/default.pa" ]; then
    chmod 755 "$tmp"
    mkdir -p "$pulse/home" "$pulse/run" "$pulse/socket"
    chown 65534:65534 "$pulse/home" "$pulse/run" "$pulse/socket"
    chmod 700 "$pulse/run"
    cat >"$pulse/default.pa" <<EOP
load-module module-null-sink sink_name=out
load-module module-native-protocol-unix socket=$pulse/socket/native auth-anonymous=1
set-default-sink out
EOP
  fi
  rm -f "$pulse/socket/native"  # a dead server's
  export PULSE_SERVER=unix:$pulse/socket/native
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$pulse/home" XDG_RUNTIME_DIR="$pulse/run" \
    pulseaudio -n -F "$pulse/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes >>"$pulse/server.log" 2>&1 &
  pulse_pid=$!
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "PulseAudio did not start:"; tail -n 5 "$pulse/server.log"
  return 1
}

stop_pulse() {  # never fails, so that it may run in an EXIT trap under set -e
  if [ -n "$pulse_pid" ]; then
    kill "$pulse_pid" 2>/dev/null || true
    wait "$pulse_pid" 2>/dev/null || true
  fi
  pulse_pid=""
  unset PULSE_SERVER
}
