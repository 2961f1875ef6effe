#!/usr/bin/env bash
# The game's window at every size, as a player on a large screen meets it: a
# real X server with a window manager (Debian's openbox), the window resized,
# maximised, made fullscreen with F11, Alt+Enter and the window manager's own
# fullscreen, and given back; each picture set against the 800 x 600 one
# (scaled_compare.py), and the game's hashes through it all replayed with no
# window (replay_trace). The game is glimmora-traced, which says on stdout each
# event it takes and each picture it shows: every key is pressed on the state
# it is for, every screenshot taken of the picture it is meant to show.
#   window_sizes_e2e.sh RUN_DIR TOOLS_DIR KEPT_FRAMES_DIR SHOTS_DIR
run_dir=$1
tools=$2
frames=$3
shots=$4
here=$(dirname "$0")
. "$here/../../support/e2e_lib.sh"
mkdir -p "$shots"
screen_w=2048 screen_h=1536
start_x "${screen_w}x${screen_h}"
start_wm

trace=$tmp/trace
mark=0
marked() { mark=$(wc -l <"$trace"); }  # what comes after this is what the next wait looks at
# wait_for REGEX: the first line after the mark that matches, within 20 s; the mark moves past it.
wait_for() {
  local line
  for _ in $(seq 1000); do
    line=$(tail -n +"$((mark + 1))" "$trace" | grep -m 1 -n -E "$1")
    if [ -n "$line" ]; then
      mark=$((mark + ${line%%:*}))
      seen=${line#*:}
      return 0
    fi
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.02
  done
  echo "  no line matching '$1' (the game said: $(tail -n 3 "$trace" | tr '\n' '|'))"
  seen=""
  return 1
}
# The picture the scale rule gives a window of W x H: "LEFT TOP WIDTH HEIGHT".
picture_for() {
  awk -v w="$1" -v h="$2" 'BEGIN { s = w / 800 < h / 600 ? w / 800 : h / 600;
    pw = int(800 * s + 0.5); ph = int(600 * s + 0.5);
    printf "%d %d %d %d", int((w - pw) / 2), int((h - ph) / 2), pw, ph }'
}
geometry() { xdotool getwindowgeometry "$wid" | awk '/Position/ { p = $2 } /Geometry/ { g = $2 } END { print p, g }'; }
fullscreen_state() { xprop -id "$wid" _NET_WM_STATE | grep -c _NET_WM_STATE_FULLSCREEN; }

# shown_at W H: waits for the picture drawn at W x H, and checks it is placed by the rule.
shown_at() {
  wait_for "^(re)?drawn $1 $2 picture " || return 1
  local want
  want=$(picture_for "$1" "$2")
  [ "${seen#* picture }" = "$want" ] || { echo "  the picture stands at ${seen#* picture }, not $want"; return 1; }
}
# compare_shot REFERENCE NAME [ARGS...]: the window's screenshot against the 800 x 600 reference.
compare_shot() {
  local ref=$1 name=$2
  shift 2
  import -window "$wid" "$shots/$name.png"
  # shellcheck disable=SC2086  # the picture's four figures, as four arguments
  python3 "$here/scaled_compare.py" "$ref" "$shots/$name.png" ${seen#* picture } "$@"
}
# The kept frames were made with these packages; where this machine has the
# same ones, the picture at a scale of 1 must be theirs to the byte.
exact=()
if diff <(tail -n +3 "$frames/made-with" | sed 's/^ *//' | sort) \
        <(dpkg-query -W -f '${Package} ${Version}\n' liballegro5.2 liballegro5.2t64 liballegro-ttf5.2 \
            liballegro-ttf5.2t64 libgl1-mesa-dri xvfb libfreetype6 2>/dev/null | sort) >/dev/null; then
  exact=(--exact)
fi

started=$(date +%s.%N)
(cd "$run_dir" && exec env -u GDK_SCALE HOME="$tmp" GALLIUM_DRIVER=llvmpipe ./glimmora-traced) \
  >"$trace" 2>"$tmp/game.err" &
game_pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
[ -n "$wid" ] || { echo "the game window did not appear"; cat "$tmp/game.err"; exit 1; }

# Opened as always: 800 x 600, the title screen as the kept frame shows it.
check "the window opens at 800 x 600" shown_at 800 600
check "the window manager gives it 800 x 600" test "$(geometry | cut -d' ' -f2)" = 800x600
check "the title at 800 x 600 is the kept frame's${exact:+, byte for byte}" \
  compare_shot "$frames/frame-0.png" sizes-title-800 "${exact[@]}"

# The title, resized: a whole scale and one that is not.
for size in "1600 1200" "1200 700"; do
  # shellcheck disable=SC2086  # the width and the height, as $1 and $2
  set -- $size
  marked
  xdotool windowsize "$wid" "$1" "$2"
  check "resized to $1 x $2, the title is drawn again, placed by the rule" shown_at "$1" "$2"
  check "the title at $1 x $2 is the kept frame's scaled" compare_shot "$frames/frame-0.png" "sizes-title-$1x$2"
done
# At 2 x, a text stretched from its 800 x 600 pixels would be made of 2 x 2
# blocks of one colour; drawn from the font at 72 px (the title at 144) its
# smoothed edges fall on single device pixels.
stretched_text() {  # stretched_text SHOT: the pixels of its titles and lines that a 2 x 2 block does not explain
  convert "$1" -crop 1400x900+100+80 +repage "$tmp/text.png"
  convert "$tmp/text.png" -sample 50% -sample 200% "$tmp/text-blocks.png"
  differing "$tmp/text.png" "$tmp/text-blocks.png"
}
unexplained=$(stretched_text "$shots/sizes-title-1600x1200.png")
echo "  at 1600 x 1200, $unexplained pixels of the title screen's texts are finer than 2 x 2 blocks"
check "at 1600 x 1200 the texts are drawn from the font at twice the size, not stretched" \
  test "$unexplained" -gt 5000
marked
xdotool windowsize "$wid" 800 600
check "back at 800 x 600, the title is drawn again" shown_at 800 600
check "the title at 800 x 600 again is the kept frame's${exact:+, byte for byte}" \
  compare_shot "$frames/frame-0.png" sizes-title-800-again "${exact[@]}"

# Level 1 served, waiting for the second SPACE: the reference for the board.
xdotool windowfocus "$wid"
marked
press space
check "SPACE serves level 1" wait_for "^tick [0-9a-f]+ state 2$"
check "the board is drawn" shown_at 800 600
import -window "$wid" "$shots/sizes-board-800.png"
board=$shots/sizes-board-800.png
check "level 1's dark red block stands in its cell" is_pixel "$board" 272 209 "64,0,0"
# A column through the top band's rim lines, a dark red block of level 1 and
# the empty grid, clear of every text, circle and slanted line.
column=(--column 272 0 556)
for size in "1600 1200" "1200 700" "1000 1000" "700 500"; do
  # shellcheck disable=SC2086  # the width and the height, as $1 and $2
  set -- $size
  marked
  xdotool windowsize "$wid" "$1" "$2"
  check "resized to $1 x $2 on READY, the still board is drawn again" shown_at "$1" "$2"
  check "the board at $1 x $2 is the 800 x 600 board scaled, sharp through rim and blocks" \
    compare_shot "$board" "sizes-board-$1x$2" "${column[@]}"
done
marked
xdotool windowsize "$wid" 1200 700
shown_at 1200 700
before=$(geometry)

# Maximised by the window manager, and back.
marked
"$tools/window_state" "$wid" add maximized
check "maximised, the board is drawn again at the window's new size" wait_for "^(re)?drawn "
read -r max_w max_h <<<"$(echo "$seen" | cut -d' ' -f2,3)"
check "maximised, the window is larger (${max_w} x ${max_h})" test "$max_w" -gt 1200
check "the maximised board is placed by the rule" test "${seen#* picture }" = "$(picture_for "$max_w" "$max_h")"
check "the maximised board is the 800 x 600 board scaled" compare_shot "$board" sizes-board-maximised "${column[@]}"
marked
"$tools/window_state" "$wid" remove maximized
check "unmaximised, the board is drawn at 1200 x 700 again" shown_at 1200 700
check "unmaximised, the window is where and as large as it was" test "$(geometry)" = "$before"

# Fullscreen: F11, Alt+Enter, the window manager's own, and back each time.
for way in F11 alt+Return wm; do
  marked
  if [ "$way" = wm ]; then "$tools/window_state" "$wid" add fullscreen; else press "$way"; fi
  check "fullscreen by $way: the board fills the screen" shown_at "$screen_w" "$screen_h"
  check "fullscreen by $way: the window manager says fullscreen" test "$(fullscreen_state)" -eq 1
  check "fullscreen by $way: the board is the 800 x 600 board scaled" \
    compare_shot "$board" "sizes-board-fullscreen-$way" "${column[@]}"
  marked
  # F11 leaves a fullscreen the window manager made, too.
  if [ "$way" = alt+Return ]; then press alt+Return; else press F11; fi
  check "leaving fullscreen ($way): the board is drawn at 1200 x 700 again" shown_at 1200 700
  check "leaving fullscreen ($way): the window is where and as large as it was" test "$(geometry)" = "$before"
  check "leaving fullscreen ($way): the window manager says windowed" test "$(fullscreen_state)" -eq 0
done

# Resized and made fullscreen in play with keys held: the game goes on as if
# nothing had happened to the window.
marked
press space
check "SPACE starts play" wait_for "^tick [0-9a-f]+ state 1$"
marked
xdotool keydown Right
wait_for "^down 83$"
xdotool windowsize "$wid" 1600 1200
shown_at 1600 1200
xdotool keyup Right
wait_for "^up 83$"
xdotool keydown Left
wait_for "^down 82$"
press F11
shown_at "$screen_w" "$screen_h"
xdotool keyup Left
wait_for "^up 82$"
xdotool keydown Up
wait_for "^down 84$"
press F11
shown_at 1600 1200
xdotool windowsize "$wid" 1000 700
shown_at 1000 700
xdotool keyup Up
wait_for "^up 84$"
xdotool windowsize "$wid" 800 600
check "through all that, the game drew its pictures at each size" shown_at 800 600
"$tools/close_window" "$wid"
check "closing the window quits with status 0" exits_with 0 5
elapsed=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')

keys=$(grep -E '^(down|up) ' "$trace" | grep -v ' 0$' | tr '\n' ' ')
check "the game took exactly the keys pressed, none lost or stuck, F11 none of them" \
  test "$keys" = "down 75 up 75 down 75 up 75 down 83 up 83 down 82 up 82 down 84 up 84 "
[ "$keys" = "down 75 up 75 down 75 up 75 down 83 up 83 down 82 up 82 down 84 up 84 " ] || echo "  took: $keys"
check "no resize, maximise or fullscreen switch was a focus lost" test "$(grep -c '^focus-lost' "$trace")" -eq 0
ticks=$(grep -c '^tick ' "$trace")
echo "  $ticks ticks in ${elapsed} s of the game's life ($(awk -v t="$ticks" -v e="$elapsed" 'BEGIN { printf "%.1f", t / e }') a second)"
check "the ticks went on through every change of size (at least half of 60 a second)" \
  awk -v t="$ticks" -v e="$elapsed" 'BEGIN { exit !(t >= 30 * (e - 1)) }'
"$tools/replay_trace" <"$trace" >"$tmp/replay.out"
replayed=$?
sed 's/^/  /' "$tmp/replay.out"
check "the game's hash after every tick is the same game's with no window at all" test "$replayed" -eq 0

# A desktop that scales what it shows (GDK_SCALE, or Xft.dpi in the X
# resources) has the window open at that scale, as large as nine tenths of
# the screen allows.
opens_at() {  # opens_at W H [ENV=VALUE...]: the game started, its first picture at W x H
  local want_w=$1 want_h=$2
  shift 2
  : >"$trace"
  mark=0
  (cd "$run_dir" && exec env HOME="$tmp" GALLIUM_DRIVER=llvmpipe "$@" ./glimmora-traced) >"$trace" 2>"$tmp/game.err" &
  game_pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
  shown_at "$want_w" "$want_h"
  local shown=$?
  "$tools/close_window" "$wid"
  wait_exit 5
  return $shown
}
check "with GDK_SCALE=2 the window opens at 1600 x 1200" opens_at 1600 1200 GDK_SCALE=2
check "with GDK_SCALE=two, not a scale, at 800 x 600" opens_at 800 600 GDK_SCALE=two
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"
check "with Xft.dpi 192 the window opens at 1600 x 1200" opens_at 1600 1200
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t288\n')"
check "with Xft.dpi 288 it opens as large as nine tenths of the 2048 x 1536 screen: 1843 x 1382" opens_at 1843 1382

finish
