# shellcheck shell=bash
# Shared by the end-to-end tests: a private X server, the game started in it,
# keys, screenshots, pixels and checks. Source it; it sets $tmp and $DISPLAY.
set -uo pipefail

# The tests' desktop says nothing of a scale (their own Xvfb has no Xft.dpi):
# the window opens at 800 x 600 whatever the session running them is set to.
unset GDK_SCALE

fails=0
checks=0
tmp=$(mktemp -d)
game_pid=""
xvfb_pid=""
wm_pid=""

cleanup() {  # runs whole even under a caller's set -e: a process already gone is no reason to keep the rest
  set +e
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

check() {  # check "what" COMMAND...: one named check, passed or failed
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    fails=$((fails + 1))
  fi
}

finish() {
  echo "$((checks - fails)) passed, $fails failed"
  [ "$fails" -eq 0 ]
}

start_x() {  # start_x [WxH]: a fresh Xvfb on a free display number, 1024x768 unless told
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
  done
  [ -s "$tmp/display" ] || { echo "Xvfb did not start:"; cat "$tmp/xvfb.log"; exit 1; }
  DISPLAY=":$(head -n 1 "$tmp/display")"
  export DISPLAY
}

start_wm() {  # openbox, as Debian configures it, on the X server; returns once it manages windows
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$tmp/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "the window manager did not start:"; cat "$tmp/wm.log"; exit 1
}

start_game() {  # start_game RUN_DIR [ENV=VALUE...] [-- ARG...]: sets $game_pid and $wid
  local dir=$1 envs=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  end_game
  (cd "$dir" && exec env "${envs[@]}" ./glimmora "$@") >"$tmp/game.out" 2>"$tmp/game.err" &
  game_pid=$!
  find_window
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  # The window shows before the keyboard is installed: keys are pressed once
  # the title is drawn, which comes after the first tick.
  shows_within 20 20 400 "112,146,190" >/dev/null || echo "  the title was not drawn within 20 s"
}

shows_within() {  # shows_within SECONDS X Y "r,g,b": the window shows that colour there in time; the shot is $tmp/shown.png
  local end=$((SECONDS + $1))
  while :; do
    shot "$tmp/shown.png"
    [ "$(pixel "$tmp/shown.png" "$2" "$3")" = "$4" ] && return 0
    [ "$SECONDS" -ge "$end" ] && { echo "  pixel ($2, $3) is $(pixel "$tmp/shown.png" "$2" "$3"), not $4"; return 1; }
    sleep 0.05
  done
}

find_window() {  # sets $wid: the visible window of the process $game_pid, waiting up to 30 s (a loaded machine)
  wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
  [ -n "$wid" ] || { echo "the game window did not appear"; cat "$tmp/game.err"; exit 1; }
}

end_game() {  # a game an earlier case left running is ended, so no later case finds it
  [ -n "$game_pid" ] || return 0
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "  (the game of an earlier case was still running: ended)"
    kill -KILL "$game_pid" 2>/dev/null
  fi
  wait "$game_pid" 2>/dev/null
  game_pid=""
}

press() {  # press KEY...: real key presses through the X test extension
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
  done
}

shot() {  # shot FILE: the game window as the player sees it
  import -window "$wid" "$1"
}

pixel() {  # pixel FILE X Y -> "r,g,b"
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

is_pixel() {  # is_pixel FILE X Y "r,g,b"
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "  pixel ($2, $3) is $got, not $4"; return 1; }
}

count_colour() {  # count_colour FILE X Y W H "r,g,b" -> pixels of exactly that colour
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | grep -c "($6)"
}

differing() {  # differing A B -> how many pixels differ
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

board_changes() {  # two shots 0.3 s apart differ: something moves
  shot "$tmp/a.png"; sleep 0.3; shot "$tmp/b.png"
  [ "$(differing "$tmp/a.png" "$tmp/b.png")" -gt 0 ]
}

still_within() {  # still_within SECONDS: the board comes to rest (two shots 0.3 s apart alike) in time
  local end=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$end" ]; do
    board_changes || return 0
  done
  return 1
}

waits_for_player_within() {  # waits_for_player_within SECONDS: a board waiting for SPACE (ready or game over)
  # A lost ball's pause is still too, but it lasts 100 ticks (1.7 s) and ends
  # on a new serve: a board alike over 2.5 s is one that waits for the player.
  local end=$((SECONDS + $1))
  while [ "$SECONDS" -lt "$end" ]; do
    still_within $((end - SECONDS)) || return 1
    shot "$tmp/rest1.png"; sleep 2.5; shot "$tmp/rest2.png"
    [ "$(differing "$tmp/rest1.png" "$tmp/rest2.png")" -eq 0 ] && return 0
  done
  return 1
}

wait_exit_ms() {  # wait_exit_ms MS: the game's exit status, or 124 when it did not end in time; $exit_ms says how long it took
  local start now
  start=$(date +%s%N)
  # shellcheck disable=SC2034  # exit_ms is for the scripts that source this one to print
  exit_ms=""
  while kill -0 "$game_pid" 2>/dev/null; do
    now=$(date +%s%N)
    [ $(((now - start) / 1000000)) -ge "$1" ] && return 124
    sleep 0.01
  done
  wait "$game_pid"
  local rc=$?
  # shellcheck disable=SC2034  # as above
  exit_ms=$((($(date +%s%N) - start) / 1000000))
  game_pid=""
  return $rc
}

wait_exit() {  # wait_exit SECONDS
  wait_exit_ms $(($1 * 1000))
}

exits_with() {  # exits_with STATUS SECONDS
  wait_exit "$2"
  local rc=$?
  [ "$rc" -eq "$1" ] || { echo "  exit status $rc, not $1"; return 1; }
}
