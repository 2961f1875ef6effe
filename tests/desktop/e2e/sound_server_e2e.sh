#!/usr/bin/env bash
# The sound server going away under the game and coming back, end to end: a
# real user-level PulseAudio (null sink, its own socket, run as an unprivileged
# user since the tests may run as root), the game with Allegro's own choice of
# driver, and the sink's monitor recorded. The game must not burn a core while
# the server is gone, must keep answering keys, must say so once each way, and
# must play its song again once a server answers, also one that starts late.
# A server that stops answering (stopped with SIGSTOP, or a socket that takes
# the connection and never replies) must not hold up the title, the keys or
# the end: the title at once, ESCAPE ending the process at once (each time
# printed, against limits a loaded machine keeps), one line said, and the song
# back once the server answers again.
#   sound_server_e2e.sh RUN_DIR TOOLS_DIR [DRIVER]
# DRIVER is Allegro's sound driver: its own choice when left out (its
# PulseAudio driver, with a server there), or openal (OpenAL Soft on the server).
run_dir=$1
tools=$2
driver=${3:-}
. "$(dirname "$0")/../../support/e2e_lib.sh"
start_x

. "$(dirname "$0")/../../support/pulse_server.sh"
pulse=$tmp/pulse
mkdir -p "$tmp/home"
[ -n "$driver" ] && printf '[audio]\ndriver = %s\n' "$driver" >"$tmp/home/.allegro5rc"
server_pid=""
recorder_pid=""

start_server() {  # a fresh server on the same socket, ready to take clients
  start_pulse || exit 1
  server_pid=$pulse_pid
}
kill_server() {  # the server dies at once, as in a crash
  [ -n "$server_pid" ] && { kill -KILL "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; }
  [ -n "$recorder_pid" ] && { kill "$recorder_pid" 2>/dev/null; wait "$recorder_pid" 2>/dev/null; }
  server_pid="" recorder_pid=""
}
record() {  # record FILE: the sink's monitor, from now on
  parecord -d out.monitor --file-format=wav --format=s16le --rate=44100 --channels=2 "$1" 2>>"$pulse/recorder.log" &
  recorder_pid=$!
}
loud() {  # loud FILE: the recording, once stopped, carries the song
  local seconds level
  [ -n "$recorder_pid" ] && { kill -TERM "$recorder_pid" 2>/dev/null; wait "$recorder_pid" 2>/dev/null; }
  recorder_pid=""
  seconds=$(awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.2f", (b - 44) / 176400 }')
  level=$("$tools/wav_probe" rms "$1" 0 "$seconds")
  echo "  $(basename "$1"), $seconds s, has RMS $level"
  awk -v a="$level" -v s="$seconds" 'BEGIN { exit !(a > 0.02 && s >= 1) }'
}
cpu_percent() {  # cpu_percent SECONDS: the game's CPU over that time, in % of one core
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$game_pid/stat")
  sleep "$1"
  after=$(awk '{ print $14 + $15 }' "/proc/$game_pid/stat")
  awk -v a="$before" -v b="$after" -v s="$1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f", (b - a) / hz / s * 100 }'
}
modest() {  # modest NOW BASELINE: within 1.5 times the baseline (and 3 points of a core for noise)
  awk -v n="$1" -v b="$2" 'BEGIN { exit !(n <= 1.5 * b + 3) }'
}
said() {  # said TEXT: how many lines of the game's stderr hold TEXT
  grep -c "$1" "$tmp/game.err"
}
wait_said() {  # wait_said TEXT SECONDS: prints how long it took, or fails
  for i in $(seq $(($2 * 10))); do
    if [ "$(said "$1")" -ge 1 ]; then
      awk -v i="$i" 'BEGIN { printf "%.1f", i / 10 }'
      return 0
    fi
    sleep 0.1
  done
  return 1
}
title_shows() {  # title_shows MS: the window appeared within MS of the start, not blank
  local mean
  echo "  the title showed $started_ms ms after the start"
  [ "$started_ms" -le "$1" ] || return 1
  shot "$tmp/title.png"
  mean=$(convert "$tmp/title.png" -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || { echo "  the window is blank (mean $mean)"; return 1; }
}
timed_start() {  # start_game, with how long the title took to show in $started_ms
  local t0
  t0=$(date +%s%N)
  start_game "$@"
  started_ms=$((($(date +%s%N) - t0) / 1000000))
}
quits_at_once() {  # ESCAPE ends the process with status 0 at once (1 s or less when quiet; 3 s allowed for a loaded machine)
  press Escape
  wait_exit_ms 3000
  local rc=$?
  [ "$rc" -eq 0 ] || { echo "  exit status $rc (124: still running after 3 s)"; return 1; }
  echo "  ended $exit_ms ms after ESCAPE"
}
found_and_heard() {  # found_and_heard WHAT WAV: a server found, said once, and the song heard on a served board
  local took
  took=$(wait_said "$back" 5)
  check "$1: found and said once, ${took:-not within 5} s after" test "$(said "$back")" -eq 1
  record "$2"
  press space
  sleep 3
  check "$1: the song plays" loud "$2"
}
trap 'kill_server; cleanup' EXIT

lost="the sound server went away"
back="the sound server is there"
silent="the sound server does not answer"
stalled="the sound server stopped answering"
answers="the sound server answers again"

# A served board with the server running: the song, and the CPU it costs.
start_server
record "$tmp/before.wav"
start_game "$run_dir" HOME="$tmp/home"
press space
sleep 3
check "with a server there is no warning" test ! -s "$tmp/game.err"
check "the song plays on the served board" loud "$tmp/before.wav"
alive=$(cpu_percent 3)
echo "  CPU with the server: $alive % of a core"

# The server dies: one line, no core burnt, keys still answered.
kill_server
sleep 1
check "the loss is said once" test "$(said "$lost")" -eq 1
# Measured on the same still board as with the server: a still picture is
# not drawn again, so play would cost more for that alone.
gone=$(cpu_percent 3)
echo "  CPU with the server gone: $gone % of a core"
check "no core is burnt while the server is gone ($gone % against $alive %)" modest "$gone" "$alive"
press space                     # READY -> play, with no sound
check "the game answers keys with the server gone" board_changes
sleep 3                         # the unattended serve is lost; the next board waits, its song on
check "the loss is still said once" test "$(said "$lost")" -eq 1

# The server comes back: one line, and the song again within a few seconds.
start_server
took=$(wait_said "$back" 5)
check "the return is said once, ${took:-not within 5} s after the server started" test "$(said "$back")" -eq 1
record "$tmp/after.wav"
sleep 3
check "the song plays again" loud "$tmp/after.wav"
check "the lost serve's next board waits, still" still_within 15
again=$(cpu_percent 3)
echo "  CPU with the server back: $again % of a core"
check "the CPU is as before ($again % against $alive %)" modest "$again" "$alive"
press Escape
check "ESCAPE quits with status 0" exits_with 0 5

# (OpenAL Soft looks for its backends once a run, so under OpenAL a late
# server stays unheard; and its PulseAudio backend is not what Allegro picks
# on a desktop, so the stalled server is tried with Allegro's own choice.)
kill_server
if [ "$driver" = openal ]; then
  echo "skipped: a late, stopped or mute server under OpenAL"
  finish
  exit
fi

# A server stopped before the game starts: the title at once, one line, and
# the sound once the server goes on.
start_server
kill -STOP "$server_pid"
timed_start "$run_dir" HOME="$tmp/home"
check "a stopped server: the title shows at once (within 5 s, 2 s when quiet)" title_shows 5000
took=$(wait_said "$silent" 3)
check "a stopped server is said once, ${took:-not within 3} s after the start" test "$(said "$silent")" -eq 1
kill -CONT "$server_pid"
found_and_heard "the server going on" "$tmp/continued.wav"

# The server stops during play: the game plays on, says so once each way,
# and the song comes back when it goes on; ESCAPE with the server stopped
# still ends the process at once.
kill -STOP "$server_pid"
took=$(wait_said "$stalled" 5)
check "a server stopped in play is said once, ${took:-not within 5} s after" test "$(said "$stalled")" -eq 1
press space                     # READY -> play, the server stopped
check "the game answers keys with the server stopped" board_changes
kill -CONT "$server_pid"
took=$(wait_said "$answers" 5)
check "the server answering again is said once, ${took:-not within 5} s after" test "$(said "$answers")" -eq 1
record "$tmp/resumed.wav"
sleep 3
check "the song plays again once the server answers" loud "$tmp/resumed.wav"
# ESCAPE is ignored in a lost ball's pause: it is pressed on the board that
# waits for the player once the untouched serve is lost.
check "the lost serve's next board waits for the player" waits_for_player_within 20
kill -STOP "$server_pid"
wait_said "$stalled" 5 >/dev/null
check "ESCAPE with the server stopped ends the game at once" quits_at_once
check "nothing else was said ($(wc -l <"$tmp/game.err") lines)" test "$(wc -l <"$tmp/game.err")" -eq 4
kill -CONT "$server_pid"
kill_server

# A socket that takes the connection and never answers: the same at the start.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); s.listen(8)
conns = []
while True:
    c, _ = s.accept(); conns.append(c)   # taken, never answered
' "$tmp/mute" &
mute_pid=$!
for _ in $(seq 50); do [ -S "$tmp/mute" ] && break; sleep 0.05; done
timed_start "$run_dir" HOME="$tmp/home" PULSE_SERVER="unix:$tmp/mute"
check "a mute socket: the title shows at once (within 5 s, 2 s when quiet)" title_shows 5000
took=$(wait_said "$silent" 3)
check "a mute socket is said once, ${took:-not within 3} s after the start" test "$(said "$silent")" -eq 1
check "the game answers keys with a mute socket" press space
check "ESCAPE with a mute socket ends the game at once" quits_at_once
kill "$mute_pid" 2>/dev/null; wait "$mute_pid" 2>/dev/null

# A server that starts after the game: found the same way.
start_game "$run_dir" HOME="$tmp/home"
check "without a server the game says it plays without sound" test "$(said "no sound device")" -eq 1
start_server
found_and_heard "a late server" "$tmp/late.wav"
press Escape
check "ESCAPE quits with status 0" exits_with 0 5
finish
