#!/usr/bin/env bash
# How soon the process ends once the player asks, in the set-ups a player
# has: ESCAPE and the window's close box, on a board whose song plays into a
# real PulseAudio (null sink, its own socket, run as an unprivileged user),
# with each of Allegro's sound drivers (its PulseAudio driver, OpenAL Soft),
# with no window manager and under openbox, and through the installed
# launcher. Each prints the time from the request to the process's end beside
# a limit generous enough for a loaded machine: a game that hangs or lingers
# on its way out fails. How soon it ends is make bench's (its target 0.3 s).
#   quit_e2e.sh RUN_DIR TOOLS_DIR BUILD_DIR
run_dir=$1
tools=$2
build_dir=$3
. "$(dirname "$0")/../../support/e2e_lib.sh"
start_x
LIMIT_MS=5000  # quiet, the game ends in 15-40 ms; beside two other full test runs, once in 1.8 s

. "$(dirname "$0")/../../support/pulse_server.sh"
mkdir -p "$tmp/home"
start_pulse || exit 1
trap 'stop_pulse; cleanup' EXIT

cmake --install "$build_dir" --prefix "$tmp/prefix" >/dev/null
installed=$tmp/prefix/bin/glimmora

# quit_after WHAT COMMAND...: the game started by COMMAND, level 1 served and
# its song playing, then ended by WHAT (Escape or close): ms to its end in $took.
quit_after() {
  local how=$1
  shift
  "$@" >"$tmp/game.out" 2>"$tmp/game.err" &
  game_pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
  [ -n "$wid" ] || { echo "  the game window did not appear"; cat "$tmp/game.err"; took=""; return; }
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  # The keyboard is installed after the window shows: SPACE once the title is drawn.
  shows_within 20 20 400 "112,146,190" >/dev/null || echo "  the title was not drawn within 20 s"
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
  [ "$wm" = openbox ] && start_wm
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
