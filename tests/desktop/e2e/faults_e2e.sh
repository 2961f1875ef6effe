#!/usr/bin/env bash
# What a desktop does to a game, each fault injected into the real game:
# the X server killed under it in every state it can be in, focus taken away
# while an arrow is held, and broken font and sound files.
#   faults_e2e.sh RUN_DIR TOOLS_DIR
run_dir=$1
tools=$2
. "$(dirname "$0")/../../support/e2e_lib.sh"

# The game's own lines on stderr, but for the warning that there is no sound
# device here, are exactly the one given.
said_only() {
  local got
  got=$(grep -v 'without sound' "$tmp/game.err")
  [ "$got" = "$1" ] || { echo "  it said: $got"; return 1; }
}

# --- The X server goes away -------------------------------------------------
# state name, then the steps that lead there from the title screen, each
# waiting for what it leads to: serve (SPACE, level 1's blocks shown), play
# (SPACE, the ball moving) and rest: level 1's first serve, untouched, is
# lost, and the board then stands still for the lost-ball pause of 100
# ticks, the first rest after play starts.
serve() { press space; shows_within 10 272 209 "64,0,0" >/dev/null || echo "  the board was not served"; }
play() { press space; board_changes || echo "  the ball did not move"; }
rest() { still_within 15 || echo "  the board did not come to rest"; }
states=(
  "menu:"
  "ready:serve"
  "play:serve play"
  "lost-ball pause:serve play rest"
)
for entry in "${states[@]}"; do
  state=${entry%%:*}
  steps=${entry#*:}
  start_x
  start_game "$run_dir" HOME="$tmp"
  for step in $steps; do
    "$step"
  done
  killed_at=$(date +%s%N)
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  wait_exit_ms 5000
  rc=$?
  took=$(( ($(date +%s%N) - killed_at) / 1000000 ))
  echo "  $state: exit status $rc, $took ms after the kill"
  check "$state: the X server killed, the game exits with status 1 at once (0.5 s when quiet, 5 s allowed)" \
    test "$rc" -eq 1 -a "$took" -le 5000
  # Besides the warning that there is no sound device here, one line says why.
  check "$state: it says the display connection was lost, in one line" \
    said_only "glimmora: the display connection was lost"
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null && game_pid=""
done

# --- Focus lost with an arrow held ------------------------------------------
# RIGHT goes down in the game, is let go while another window has focus, and
# the game gets focus back: the paddles must stand still.
start_x
start_game "$run_dir" HOME="$tmp"
serve
press space
xdotool keydown Right
sleep 0.3
"$tools/other_window" >"$tmp/other.id" &
other_pid=$!
for _ in $(seq 100); do [ -s "$tmp/other.id" ] && break; sleep 0.02; done
xdotool windowfocus --sync "$(cat "$tmp/other.id")"
sleep 0.2
xdotool keyup Right
sleep 0.2
xdotool windowfocus --sync "$wid"
sleep 0.2
# The bottom paddle's band, while the ball is far above it on its way up.
shot "$tmp/focus1.png"
sleep 0.4
shot "$tmp/focus2.png"
convert "$tmp/focus1.png" -crop 800x14+0+525 +repage "$tmp/paddle1.png"
convert "$tmp/focus2.png" -crop 800x14+0+525 +repage "$tmp/paddle2.png"
check "a key let go in another window does not keep the paddles sliding" \
  test "$(differing "$tmp/paddle1.png" "$tmp/paddle2.png")" -eq 0
kill "$other_pid" 2>/dev/null
press Escape
exits_with 0 5

# --- Broken font files ------------------------------------------------------
# Each variant of digital.ttf: the game exits 1 and names the file, as damaged
# when it was read and is no usable font, as unreadable when it could not be
# read. A font cut inside its glyphs, or with its glyph table scrambled, is
# one FreeType half takes: without a check the game showed no text at all, or
# garbage with a 600 MB picture cache.
glyf_at=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
for i in range(struct.unpack(">H", data[4:6])[0]):
    tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
    if tag == b"glyf":
        print(offset, length)' "$run_dir/digital.ttf")
glyf_offset=${glyf_at% *} glyf_length=${glyf_at#* }
font_cases=(
  "empty:is damaged:true >digital.ttf"
  "random bytes:is damaged:head -c 20000 /dev/urandom >digital.ttf"
  "cut inside its glyphs:is damaged:head -c $((glyf_offset + glyf_length / 3)) '$run_dir/digital.ttf' >digital.ttf"
  "its glyph table scrambled:is damaged:cp '$run_dir/digital.ttf' . && chmod 644 digital.ttf &&
     head -c $((glyf_length / 2)) /dev/urandom | dd of=digital.ttf bs=1 seek=$((glyf_offset + 16)) conv=notrunc status=none"
  "a folder:cannot be read (Is a directory):mkdir digital.ttf"
  "unreadable:cannot be read (Permission denied):cp '$run_dir/digital.ttf' . && chmod 000 digital.ttf"
)
chmod 755 "$tmp"
for entry in "${font_cases[@]}"; do
  what=${entry%%:*}
  rest=${entry#*:}
  said=${rest%%:*}
  make=${rest#*:}
  dir="$tmp/font-$RANDOM"
  mkdir -m 755 "$dir"
  cp "$run_dir/glimmora" "$dir/"
  (cd "$dir" && eval "$make")
  as_player=()
  # root reads any file: the unreadable case runs as an ordinary user, with a
  # home of its own as a player has (the GL driver keeps its cache there, and
  # says so on stderr where it cannot).
  mkdir -m 755 "$dir.home"
  [ "$(id -u)" -eq 0 ] && as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups) && chown 65534:65534 "$dir.home"
  (cd "$dir" && "${as_player[@]}" env HOME="$dir.home" ./glimmora) >"$tmp/font.out" 2>"$tmp/font.err"
  rc=$?
  check "font $what: the game exits with status 1" test "$rc" -eq 1
  check "font $what: one line naming the file: $said" \
    test "$(grep -c . "$tmp/font.err")" -eq 1 -a "$(grep -cF "$dir/digital.ttf $said" "$tmp/font.err")" -eq 1
done

# --- Broken sound files -----------------------------------------------------
# With a sound device (OpenAL's wave backend), each variant names the files
# that failed, and the game plays on.
mkdir -p "$tmp/home"
printf '[audio]\ndriver = openal\n' >"$tmp/home/.allegro5rc"
printf '[general]\ndrivers = wave\n[wave]\nfile = /dev/null\n' >"$tmp/alsoft.conf"
# Every sound the game loads is a file in its audio folder.
sounds=$(find "$run_dir/audio" -name '*.ogg' | wc -l)
sound_cases=(
  "one empty:true >audio/topp.ogg:1 of $sounds sound files could not be loaded (audio/topp.ogg)"
  "one random:head -c 5000 /dev/urandom >audio/song01.ogg:1 of $sounds sound files could not be loaded (audio/song01.ogg)"
  "five missing:rm audio/plopp_hi_c_0[123].ogg audio/short_bass.ogg audio/topp.ogg:5 of $sounds sound files could not be loaded (audio/plopp_hi_c_01.ogg, audio/plopp_hi_c_02.ogg, audio/plopp_hi_c_03.ogg and 2 more)"
)
for entry in "${sound_cases[@]}"; do
  IFS=: read -r what make expected <<<"$entry"
  dir="$tmp/sound-$RANDOM"
  mkdir "$dir"
  cp -r "$run_dir/glimmora" "$run_dir/digital.ttf" "$run_dir/audio" "$dir/"
  (cd "$dir" && eval "$make")
  start_game "$dir" HOME="$tmp/home" ALSOFT_CONF="$tmp/alsoft.conf"
  press space
  check "sounds $what: the game plays on" shows_within 10 272 209 "64,0,0"
  check "sounds $what: one line naming the files" \
    test "$(grep -c . "$tmp/game.err")" -eq 1 -a "$(grep -cF "$expected" "$tmp/game.err")" -eq 1
  press Escape
  check "sounds $what: ESCAPE still quits with status 0" exits_with 0 5
done

finish
