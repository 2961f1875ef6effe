#!/usr/bin/env bash
# The real game built with AddressSanitizer and UndefinedBehaviorSanitizer
# (or with ThreadSanitizer, in build-tsan), played in a real X server with
# sound (OpenAL Soft's wave backend) for about a minute of random game keys,
# then ended with ESCAPE: it must exit 0 with no report. LeakSanitizer reads
# lsan.supp, which names only Mesa's and Xlib's libraries: a leak in the
# game's own code still fails; ThreadSanitizer reads tsan.supp (Mesa's and OpenAL
# Soft's libraries alone).
#   sanitized_e2e.sh RUN_DIR [SECONDS, default 60] [SEED]
run_dir=$1
seconds=${2:-60}
RANDOM=${3:-2026}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/e2e_lib.sh"
start_x

mkdir "$tmp/home"
printf '[audio]\ndriver = openal\n' >"$tmp/home/.allegro5rc"
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$tmp/out.wav" >"$tmp/alsoft.conf"

# Mesa unloads its DRI driver when the display closes, before LeakSanitizer
# reports, and the driver's blocks would then come from an unknown module that
# no suppression can name: preloaded, it stays mapped and is named. (The
# sanitizer runtime must come first in the list.)
asan=$(ldd "$run_dir/glimmora" | awk '/libasan|libtsan/ { print $3 }')
# shellcheck disable=SC2012 # the glob's first match; library paths hold no odd names
dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
start_game "$run_dir" HOME="$tmp/home" ALSOFT_CONF="$tmp/alsoft.conf" LD_PRELOAD="$asan${dri:+ $dri}" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0" TSAN_OPTIONS="suppressions=$here/tsan.supp"

keys=(Left Right Up Down space 1 2 3 4)
press space                     # the title asks for a game, the board is served
end=$((SECONDS + seconds))
presses=0
while [ "$SECONDS" -lt "$end" ] && kill -0 "$game_pid" 2>/dev/null; do
  key=${keys[RANDOM % ${#keys[@]}]}
  xdotool keydown "$key"
  sleep "0.0$((RANDOM % 10))"
  xdotool keyup "$key"
  presses=$((presses + 1))
done
echo "  $presses random key presses in $seconds s"

# ESCAPE is ignored in the lost-ball pause and the cash-in: ask until it is taken.
for _ in $(seq 40); do
  kill -0 "$game_pid" 2>/dev/null || break
  press Escape
  sleep 0.25
done
check "the sanitized game quits with status 0 on ESCAPE" exits_with 0 30
check "no sanitizer report" bash -c "! grep -E 'Sanitizer|runtime error' '$tmp/game.err'"
grep -E -A30 "Sanitizer|runtime error" "$tmp/game.err" | head -n 60
check "the sound device was used" test -s "$tmp/out.wav"
finish
