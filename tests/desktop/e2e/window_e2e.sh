#!/usr/bin/env bash
# The real game in a real X server: the menu, a served board, play, the two
# ways out, and the clear errors for a missing display and a missing font.
#   window_e2e.sh RUN_DIR TOOLS_DIR SHOTS_DIR BUILD_DIR
run_dir=$1
tools=$2
shots=$3
build_dir=$4
. "$(dirname "$0")/../../support/e2e_lib.sh"
mkdir -p "$shots"
start_x

# The title screen, then level 1 served, then play.
start_game "$run_dir" HOME="$tmp"
shot "$shots/menu.png"
check "the menu is on its blue background" is_pixel "$shots/menu.png" 20 400 "112,146,190"
check "the title is drawn in black" test "$(count_colour "$shots/menu.png" 200 50 400 90 0,0,0)" -gt 1000
check "the hi score is drawn in white" test "$(count_colour "$shots/menu.png" 200 300 400 45 255,255,255)" -gt 100
check "without a sound device the game says so in one line and plays on" \
  test "$(grep -c . "$tmp/game.err")" -eq 1 -a "$(grep -c 'without sound' "$tmp/game.err")" -eq 1

press space
shows_within 10 272 209 "64,0,0" >/dev/null  # the board served
sleep 0.2
shot "$shots/board.png"
# Level 1: kind 1 in row 2, column 3; kind 3 in row 4, columns 5 to 9; black between.
check "level 1's dark red block stands in its cell" is_pixel "$shots/board.png" 272 209 "64,0,0"
check "level 1's light red blocks stand in their cells" is_pixel "$shots/board.png" 336 261 "255,106,111"
check "the board is on black" is_pixel "$shots/board.png" 250 450 "0,0,0"
check "an empty cell is black" is_pixel "$shots/board.png" 176 157 "0,0,0"
sleep 0.3
shot "$tmp/ready2.png"
check "the ball waits until SPACE" test "$(differing "$shots/board.png" "$tmp/ready2.png")" -eq 0
# The still board is not drawn again every tick: another window laid over it
# and taken away again must leave it whole (the game redraws what was uncovered).
"$tools/other_window" >"$tmp/cover.id" &
cover=$!
for _ in $(seq 50); do [ -s "$tmp/cover.id" ] && break; sleep 0.1; done
xdotool windowsize "$(cat "$tmp/cover.id")" 500 400 windowmove "$(cat "$tmp/cover.id")" 150 100
sleep 0.5
import -window root "$tmp/covered.png"
check "another window covers the board" test "$(count_colour "$tmp/covered.png" 150 100 500 400 255,255,255)" -gt 150000
kill "$cover"
wait "$cover" 2>/dev/null
sleep 0.5
shot "$tmp/uncovered.png"
check "uncovered, the still board shows whole again" \
  test "$(differing "$shots/board.png" "$tmp/uncovered.png")" -eq 0

press space
sleep 0.3
shot "$tmp/play1.png"
sleep 0.3
shot "$tmp/play2.png"
check "SPACE starts play and the ball moves" test "$(differing "$tmp/play1.png" "$tmp/play2.png")" -gt 0

press Escape
check "ESCAPE during play quits with status 0" exits_with 0 5

# The window's close box: a WM_DELETE_WINDOW request. The game is started with
# the arguments a file manager or a wrapper might hand it: it takes no options,
# so it plays whatever they are.
start_game "$run_dir" HOME="$tmp" -- -h --bogus "$tmp/some file.txt"
shot "$tmp/args.png"
check "arguments on the command line change nothing: the title screen shows" \
  is_pixel "$tmp/args.png" 20 400 "112,146,190"
check "arguments on the command line are not answered" test ! -s "$tmp/game.out"
"$tools/close_window" "$wid"
check "closing the window quits with status 0" exits_with 0 5

# No display at all.
(cd "$run_dir" && env -u DISPLAY HOME="$tmp" ./glimmora) >"$tmp/nodisplay.out" 2>"$tmp/nodisplay.err"
rc=$?
check "with no display the game exits with status 1" test "$rc" -eq 1
check "with no display it says so in one line" \
  test "$(grep -c . "$tmp/nodisplay.err")" -eq 1 -a "$(grep -c 'no display' "$tmp/nodisplay.err")" -eq 1

# An X server that answers but has no GLX, so no OpenGL window: said as such,
# not as no display.
exec 4>"$tmp/noglx.display"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -extension GLX >"$tmp/noglx.log" 2>&1 &
noglx_pid=$!
exec 4>&-
for _ in $(seq 100); do [ -s "$tmp/noglx.display" ] && break; sleep 0.05; done
noglx=":$(head -n 1 "$tmp/noglx.display")"
(cd "$run_dir" && env DISPLAY="$noglx" HOME="$tmp" ./glimmora) >"$tmp/noglx.out" 2>"$tmp/noglx.err"
rc=$?
kill "$noglx_pid" 2>/dev/null
check "with an X server but no GLX the game exits with status 1" test "$rc" -eq 1
check "and says in one line that the server on $noglx answered but has no GLX" \
  test "$(grep -c . "$tmp/noglx.err")" -eq 1 -a "$(grep -c "X server on $noglx answered.*GLX" "$tmp/noglx.err")" -eq 1

# An X server held by another program (a grab) while the game connects: the
# game waits, then says how long and that the server kept it waiting, not that
# GLX is missing.
"$tools/hold_server" >"$tmp/held.out" &
holder=$!
for _ in $(seq 100); do [ -s "$tmp/held.out" ] && break; sleep 0.05; done
(cd "$run_dir" && env HOME="$tmp" ./glimmora) >"$tmp/held.gout" 2>"$tmp/held.err" &
game_pid=$!
sleep 3
kill "$holder"
wait "$holder" 2>/dev/null
check "with the X server held for 3 s the game exits with status 1" exits_with 1 20
waited=$(sed -nE 's/.*kept the game waiting ([0-9.]+) s.*/\1/p' "$tmp/held.err")
echo "  the game said it waited ${waited:-no time} s; held 3 s: $(cat "$tmp/held.err")"
check "and says in one line that the server kept it waiting as long as it was held, not that GLX is missing" \
  test "$(grep -c . "$tmp/held.err")" -eq 1 -a -n "$waited" -a "$(grep -c GLX "$tmp/held.err")" -eq 0 \
  -a "$(awk -v w="${waited:-0}" 'BEGIN { print (w >= 2.9) }')" -eq 1

# A run directory without the font.
mkdir "$tmp/nofont"
cp "$run_dir/glimmora" "$tmp/nofont/"
(cd "$tmp/nofont" && HOME="$tmp" ./glimmora) >"$tmp/nofont.out" 2>"$tmp/nofont.err"
rc=$?
check "without digital.ttf the game exits with status 1" test "$rc" -eq 1
check "without digital.ttf it names the file and the folder" \
  grep -q "digital.ttf from $tmp/nofont" "$tmp/nofont.err"
check "without digital.ttf nothing else is said" test "$(grep -c . "$tmp/nofont.err")" -eq 1

# Installed under a prefix, the launcher starts the game in its data folder.
cmake --install "$build_dir" --prefix "$tmp/prefix" >/dev/null
(cd / && exec env HOME="$tmp" "$tmp/prefix/bin/glimmora") >"$tmp/installed.out" 2>"$tmp/installed.err" &
game_pid=$!  # the launcher execs the program: one process
wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
check "the installed game opens its window from anywhere" test -n "$wid"
"$tools/close_window" "$wid"
check "the installed game quits with status 0" exits_with 0 5
check "the installed game finds its font" test "$(grep -c digital.ttf "$tmp/installed.err")" -eq 0

finish
