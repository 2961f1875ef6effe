# Shared by the end-to-end tests: a private X server, the game started in it,
# keys, screenshots, pixels and checks. Source it; it sets $tmp and $DISPLAY.
set -uo pipefail

fails=0
checks=0
tmp=$(mktemp -d)
game_pid=""
xvfb_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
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

start_x() {  # a fresh Xvfb on a free display number
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
  done
  [ -s "$tmp/display" ] || { echo "Xvfb did not start:"; cat "$tmp/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n 1 "$tmp/display")"
}

start_game() {  # start_game RUN_DIR [ENV=VALUE...] [-- ARG...]: sets $game_pid and $wid
  local dir=$1 envs=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  (cd "$dir" && exec env "${envs[@]}" ./glimmora "$@") >"$tmp/game.out" 2>"$tmp/game.err" &
  game_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^glimmora$' | head -n 1)
  [ -n "$wid" ] || { echo "the game window did not appear"; cat "$tmp/game.err"; exit 1; }
  xdotool windowfocus "$wid" 2>/dev/null
  sleep 0.5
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

wait_exit_ms() {  # wait_exit_ms MS: the game's exit status, or 124 when it did not end in time
  for _ in $(seq $(($1 / 10))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      local rc=$?
      game_pid=""
      return $rc
    fi
    sleep 0.01
  done
  return 124
}

wait_exit() {  # wait_exit SECONDS
  wait_exit_ms $(($1 * 1000))
}

exits_with() {  # exits_with STATUS SECONDS
  wait_exit "$2"
  local rc=$?
  [ "$rc" -eq "$1" ] || { echo "  exit status $rc, not $1"; return 1; }
}
