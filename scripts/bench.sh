#!/usr/bin/env bash
# Measures the real game in a private X server (software OpenGL, no sound
# device) and prints the figures: time from exec to the first frame, beside a
# bare Allegro program's (glimmora-floor), CPU use idling on the title screen,
# waiting on READY and during play, each beside the same game drawing every
# frame (glimmora-every-frame); play again in a window of 1600 x 1200 and
# fullscreen on the X server's 1920 x 1080 screen (under openbox, which the
# fullscreen asks); and peak resident memory. Then the title screen once more
# with a sound server (a private PulseAudio): the game's CPU and the server's
# together, beside the game's with no sound device; and how soon ESCAPE ends
# the game with the song playing there, through each sound driver.
#   scripts/bench.sh [RUN_DIR, default build/run] [SECONDS per phase, default 10] [STARTS, default 15]
run_dir=$(cd "${1:-build/run}" && pwd)
seconds=${2:-10}
starts=${3:-15}
# The end-to-end tests' helpers: a private Xvfb started with a bound ($tmp,
# $DISPLAY, $xvfb_pid, $game_pid), and everything stopped and removed on exit.
. "$(dirname "$0")/../tests/support/e2e_lib.sh"
. "$(dirname "$0")/../tests/support/pulse_server.sh"
trap 'set +e; stop_pulse; cleanup' EXIT  # every step, whatever failed
set -e
start_x 1920x1080
xvfb=$xvfb_pid
# No sound device for the measures below: no server to find (and no sound card here).
export PULSE_SERVER=unix:$tmp/no-server

clock_ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Percent of one core used by the game, and by the X server, over the given seconds.
cpu_percent() {
  local game_before x_before game_after x_after
  game_before=$(cpu_ticks "$game")
  x_before=$(cpu_ticks "$xvfb")
  sleep "$1"
  game_after=$(cpu_ticks "$game")
  x_after=$(cpu_ticks "$xvfb")
  awk -v g="$((game_after - game_before))" -v x="$((x_after - x_before))" -v hz="$clock_ticks" -v s="$1" \
    'BEGIN { printf "%.1f %% of one core (the X server: %.1f %%)", 100 * g / hz / s, 100 * x / hz / s }'
}
menu_on_screen() {
  import -window root -crop 1x1+20+400 -depth 8 txt:- 2>/dev/null | grep -q "(112,146,190)"
}

# Waits until the game's window has the size (WxH), then a second for the game to settle at it.
sized() {
  for _ in $(seq 500); do
    xdotool getwindowgeometry "$wid" | grep -q "Geometry: $1\$" && break
    sleep 0.02
  done
  xdotool getwindowgeometry "$wid" | grep -q "Geometry: $1\$" || { echo "bench: the window never became $1"; exit 1; }
  sleep 1
}

# Milliseconds from exec to the first frame a program ($1) hands the X server:
# its first buffer swap, timed by a preloaded shim (libfirst-frame.so); the
# program is then ended.
first_frame_ms() {
  local file=$tmp/first-frame pid start
  rm -f "$file"
  start=${EPOCHREALTIME/./}
  (cd "$run_dir" && exec env HOME="$tmp" FIRST_FRAME_FILE="$file" LD_PRELOAD="$run_dir/libfirst-frame.so" \
    "./$1" 2>/dev/null) &
  pid=$!
  for _ in $(seq 2000); do
    [ -s "$file" ] && break
    sleep 0.005
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -s "$file" ] || { echo "bench: no first frame from $1 in 10 s" >&2; exit 1; }
  awk -v a="$start" -v b="$(cat "$file")" 'BEGIN { printf "%.1f\n", (b / 1000 - a) / 1000 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The start-up beside its floor, started in turn so that both meet the same
# load: a bare Allegro program (a window, the keyboard, one line of text, a
# 60 Hz timer, its first frame after the first tick).
: >"$tmp/starts.game"
: >"$tmp/starts.floor"
for _ in $(seq "$starts"); do
  first_frame_ms glimmora-floor >>"$tmp/starts.floor"
  first_frame_ms glimmora >>"$tmp/starts.game"
done
start_game_ms=$(median <"$tmp/starts.game")
start_floor_ms=$(median <"$tmp/starts.floor")

# Starts a program of the run folder ($1) and returns once its title screen
# shows (within 20 s, or the program's own words on why not): sets $game.
start_on_title() {
  (cd "$run_dir" && exec env HOME="$tmp" "./$1" 2>"$tmp/game.err") &
  game=$!
  game_pid=$game
  for _ in $(seq 2000); do
    menu_on_screen && break
    kill -0 "$game" 2>/dev/null || { echo "bench: $1 ended before its title screen:"; cat "$tmp/game.err"; exit 1; }
    sleep 0.01
  done
  menu_on_screen || { echo "bench: no title screen from $1 after 20 s"; exit 1; }
}

# Measures one program of the run folder ($1): sets first_frame, menu_cpu,
# ready_cpu, play_cpu (for glimmora also big_cpu and full_cpu) and peak_kib,
# then ends it with ESCAPE.
measure() {
  start=$(date +%s.%N)
  start_on_title "$1"
  first_frame=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
  sleep 1
  menu_cpu=$(cpu_percent "$seconds")
  wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
  [ -n "$wid" ] || { echo "bench: the game window is not there"; exit 1; }
  xdotool windowfocus "$wid"
  # The board served, waiting for the second SPACE.
  xdotool key space
  sleep 1
  ready_cpu=$(cpu_percent "$seconds")
  xdotool key space
  # Keep a ball in play: start again whenever one is lost (SPACE only acts when waiting).
  local phases=1
  [ "$1" = glimmora ] && phases=3
  ( for _ in $(seq $((phases * (seconds + 3) * 4))); do xdotool key space 3; sleep 0.25; done ) &
  keys=$!
  sleep 1
  play_cpu=$(cpu_percent "$seconds")
  if [ "$1" = glimmora ]; then
    # The same play with four times the pixels, then fullscreen.
    xdotool windowsize "$wid" 1600 1200
    sized 1600x1200
    big_cpu=$(cpu_percent "$seconds")
    start_wm
    # The window manager takes the window over (a moment unmapped): the keyboard once it is back.
    for _ in $(seq 100); do
      xdotool windowactivate --sync "$wid" 2>/dev/null && break
      sleep 0.05
    done
    xdotool key F11
    sized 1920x1080
    full_cpu=$(cpu_percent "$seconds")
    # Without it again, so that the next window opens where the title is looked for.
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
  fi
  kill $keys 2>/dev/null || true
  wait $keys 2>/dev/null || true
  peak_kib=$(awk '/VmHWM/ { print $2 }' "/proc/$game/status")
  # ESCAPE is ignored in a lost ball's pause and the cash-in: pressed until the game ends.
  for _ in $(seq 40); do
    kill -0 "$game" 2>/dev/null || break
    xdotool key Escape
    sleep 0.5
  done
  kill -0 "$game" 2>/dev/null && { echo "bench: $1 did not end within 20 s of ESCAPE"; exit 1; }
  wait "$game" 2>/dev/null || true
}

# The title alone, once the game has let its voice go (a few seconds with
# nothing heard): the game's CPU and the sound server's (when one runs) over
# the same seconds. Sets title_game and title_server, in % of one core.
measure_title() {
  start_on_title glimmora
  sleep 5
  local game_before server_before=0 game_after server_after=0
  game_before=$(cpu_ticks "$game")
  [ -n "$pulse_pid" ] && server_before=$(cpu_ticks "$pulse_pid")
  sleep "$seconds"
  game_after=$(cpu_ticks "$game")
  [ -n "$pulse_pid" ] && server_after=$(cpu_ticks "$pulse_pid")
  title_game=$(awk -v t="$((game_after - game_before))" -v hz="$clock_ticks" -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * t / hz / s }')
  title_server=$(awk -v t="$((server_after - server_before))" -v hz="$clock_ticks" -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * t / hz / s }')
  wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
  [ -n "$wid" ] || { echo "bench: the game window is not there"; exit 1; }
  xdotool windowfocus "$wid"
  xdotool key Escape
  wait "$game" 2>/dev/null || true
  game_pid=""  # ended: nothing for the clean-up to stop (a failed kill there would fail the benchmark)
}

# ESCAPE to the process's end, $starts times, level 1 served and its song
# playing into the sound server through the sound driver Allegro is given
# ($1: its own choice, PulseAudio first, or openal): each time into
# $tmp/quits.$1, in ms.
measure_quit() {
  local start
  if [ "$1" = openal ]; then printf '[audio]\ndriver = openal\n' >"$tmp/.allegro5rc"; else rm -f "$tmp/.allegro5rc"; fi
  : >"$tmp/quits.$1"
  for _ in $(seq "$starts"); do
    start_on_title glimmora
    wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
    [ -n "$wid" ] || { echo "bench: the game window is not there"; exit 1; }
    xdotool windowfocus "$wid"
    xdotool key space
    for _ in $(seq 100); do
      [ "$(pactl list short sink-inputs | wc -l)" -gt 0 ] && break
      sleep 0.05
    done
    sleep 0.5
    start=${EPOCHREALTIME/./}
    xdotool key Escape
    while kill -0 "$game" 2>/dev/null; do
      [ $(((${EPOCHREALTIME/./} - start) / 1000)) -gt 20000 ] && { echo "bench: the game did not end within 20 s of ESCAPE"; exit 1; }
      sleep 0.005
    done
    echo $(((${EPOCHREALTIME/./} - start) / 1000)) >>"$tmp/quits.$1"
    wait "$game" 2>/dev/null || true
    game_pid=""
  done
  rm -f "$tmp/.allegro5rc"
}

# The yardstick first: the same game built to draw every frame, as the
# desktop did before it left out a frame that shows the picture already there.
measure glimmora-every-frame
every_menu=$menu_cpu every_ready=$ready_cpu every_play=$play_cpu
measure glimmora
# The title with no sound device, then with a sound server.
measure_title
grep -q "no sound device" "$tmp/game.err" || { echo "bench: the game found a sound device:"; cat "$tmp/game.err"; exit 1; }
silent_title=$title_game
start_pulse
measure_title
[ ! -s "$tmp/game.err" ] || { echo "bench: the game did not play on the sound server:"; cat "$tmp/game.err"; exit 1; }
measure_quit default
measure_quit openal
stop_pulse

echo "exec to first frame:      ${start_game_ms} ms; the bare Allegro floor ${start_floor_ms} ms" \
  "($(awk -v g="$start_game_ms" -v f="$start_floor_ms" 'BEGIN { printf "%.2f", g / f }') of it;" \
  "median of $starts starts each, in turn)"
echo "    each start, game:     $(tr '\n' ' ' <"$tmp/starts.game")"
echo "    each start, floor:    $(tr '\n' ' ' <"$tmp/starts.floor")"
echo "exec to title on screen: ${first_frame} ms (screenshot polling, about 50 ms late)"
echo "CPU, idle on the menu:    ${menu_cpu}"
echo "    every frame drawn:    ${every_menu}"
echo "CPU, READY before serve:  ${ready_cpu}"
echo "    every frame drawn:    ${every_ready}"
echo "CPU, during play:         ${play_cpu}"
echo "    every frame drawn:    ${every_play}"
echo "    at 1600 x 1200:       ${big_cpu}"
echo "    fullscreen 1920x1080: ${full_cpu} (the picture 1440 x 1080)"
echo "peak resident memory:     $((peak_kib / 1024)) MiB (${peak_kib} KiB)"
echo "CPU, the menu with a sound server (PulseAudio on a null sink), after 5 s:"
awk -v g="$title_game" -v p="$title_server" -v n="$silent_title" 'BEGIN {
  printf "    the game %.2f %% + the server %.2f %% = %.2f %% of one core,\n", g, p, g + p
  printf "    against %.2f %% with no sound device: %.2f times (target: within 1.3)\n", n, (n > 0 ? (g + p) / n : 0) }'
echo "ESCAPE to the process's end, the song playing (PulseAudio on a null sink), median of $starts (target: 0.3 s;"
echo "    each from before xdotool starts to send the key):"
echo "    Allegro's PulseAudio driver: $(median <"$tmp/quits.default") ms ($(tr '\n' ' ' <"$tmp/quits.default"| sed 's/ $//'))"
echo "    OpenAL Soft:                 $(median <"$tmp/quits.openal") ms ($(tr '\n' ' ' <"$tmp/quits.openal" | sed 's/ $//'))"
