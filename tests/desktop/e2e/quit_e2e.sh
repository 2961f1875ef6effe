#!/usr/bin/env bash
# How soon the process ends once the player asks, in the set-ups a player
# has: ESCAPE and the window's close box, on a board whose song plays into a
# real PulseAudio (null sink, its own socket, run as an unprivileged user),
# with each of Allegro's sound drivers (its PulseAudio driver, OpenAL Soft),
# with no window manager and under openbox, and through the installed
# launcher. Each prints the time from the request to the process's end beside
# a limit generous enough for a loaded machine; a process that lingers on
# after its window has gone (a second or more) fails.
#   quit_e2e.sh RUN_DIR TOOLS_DIR BUILD_DIR
run_dir=$1
tools=$2
build_dir=$3
. "$(dirname "$0")/../../support/e2e_lib.sh"
start_x
LIMIT_MS=1000

chmod 755 "$tmp"
pulse=$tmp/pulse
mkdir -p "$pulse/home" "$pulse/run" "$pulse/socket" "$tmp/home"
chown 65534:65534 "$pulse/home" "$pulse/run" "$pulse/socket"
chmod 700 "$pulse/run"
cat >"$pulse/default.pa" <<END
load-module module-null-sink sink_name=out
load-module module-native-protocol-unix socket=$pulse/socket/native auth-anonymous=1
set-default-sink out
END
export PULSE_SERVER=unix:$pulse/socket/native
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env -i HOME="$pulse/home" XDG_RUNTIME_DIR="$pulse/run" \
  pulseaudio -n -F "$pulse/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --disable-shm=yes >"$pulse/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.05
done
pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start:"; tail -n 5 "$pulse/server.log"; exit 1; }
wm_pid=""
trap 'kill "$server_pid" $wm_pid 2>/dev/null; cleanup' EXIT

cmake --install "$build_dir" --prefix "$tmp/prefix" >/dev/null
installed=$tmp/prefix/bin/glimmora

# quit_after WHAT COMMAND...: the game started by COMMAND, level 1 served and
# its song playing, then ended by WHAT (Escape or close): ms to its end in $took.
quit_after() {
  local how=$1
  shift
  "$@" >"$tmp/game.out" 2>"$tmp/game.err" &
  game_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
  [ -n "$wid" ] || { echo "  the game window did not appear"; cat "$tmp/game.err"; took=""; return; }
  xdotool windowfocus "$wid" 2>/dev/null
  sleep 0.5
  press space
  # The song asked for and heard: the board's stream is open on the server.
  for _ in $(seq 100); do
    [ "$(pactl list short sink-inputs | wc -l)" -gt 0 ] && break
    sleep 0.05
  done
  sleep 0.5
  local start=${EPOCHREALTIME/./}
  if [ "$how" = close ]; then "$tools/close_window" "$wid"; else press Escape; fi
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $(((${EPOCHREALTIME/./} - start) / 1000)) -gt 10000 ] && break
    sleep 0.01
  done
  took=$(((${EPOCHREALTIME/./} - start) / 1000))
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=""
}

# ended_soon WHAT: the last quit_after's figure, said and held to the limit.
ended_soon() {
  [ -n "$took" ] && echo "  $1: $took ms (limit $LIMIT_MS ms)"
  [ -n "$took" ] && [ "$took" -le "$LIMIT_MS" ]
}

for wm in none openbox; do
  if [ "$wm" = openbox ]; then
    openbox >"$tmp/wm.log" 2>&1 &
    wm_pid=$!
    sleep 1
  fi
  for driver in pulseaudio openal; do
    printf '[audio]\ndriver = %s\n' "$driver" >"$tmp/home/.allegro5rc"
    for how in Escape close; do
      quit_after "$how" bash -c "cd '$run_dir' && exec env HOME='$tmp/home' ./glimmora"
      check "window manager $wm, sound driver $driver, the song playing: $how ends the game soon" \
        ended_soon "$wm, $driver, $how"
    done
  done
done
printf '[audio]\ndriver = pulseaudio\n' >"$tmp/home/.allegro5rc"
quit_after Escape bash -c "cd / && exec env HOME='$tmp/home' '$installed'"
check "started through the installed launcher, ESCAPE ends it soon" ended_soon "installed launcher, Escape"

finish
