#!/usr/bin/env bash
# What the player hears, end to end: the game runs in a real X server with
# Allegro's OpenAL driver, and OpenAL Soft's wave backend writes the mixed
# output to a WAV file in real time. With no key held, the first serve of
# level 1 hits a block and is then lost at fixed ticks (serve_trace works
# them out on the real rules); the recording is searched around those times.
#   sound_e2e.sh RUN_DIR TOOLS_DIR
run_dir=$1
tools=$2
. "$(dirname "$0")/../../support/e2e_lib.sh"
start_x

read -r _ hit_tick < <("$tools/serve_trace" | grep first_block_hit)
read -r _ lost_tick < <("$tools/serve_trace" | grep ball_lost)
read -r _ again_tick < <("$tools/serve_trace" | grep song_again)

mkdir "$tmp/home"
printf '[audio]\ndriver = openal\n' >"$tmp/home/.allegro5rc"
cat >"$tmp/alsoft.conf" <<EOF
[general]
drivers = wave
channels = stereo
sample-type = int16
frequency = 44100
[wave]
file = $tmp/out.wav
EOF

now() { date +%s.%N; }
later() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
silent() { awk -v a="$1" 'BEGIN { exit !(a < 0.001) }'; }  # the mixer's dither is about 0.00001

start_game "$run_dir" HOME="$tmp/home" ALSOFT_CONF="$tmp/alsoft.conf"
check "with a sound device there is no warning" test ! -s "$tmp/game.err"
sleep 1
served=$(now)
press space                       # the board is served: the song starts
sleep 2
played=$(now)
press space                       # play: no key is held from here on
# The serve is lost; ESCAPE, ignored in the lost ball's pause, is pressed on
# the next board, which waits for the player with its song on.
check "the lost serve's next board waits for the player" waits_for_player_within 30
press Escape
check "the game quits with status 0" exits_with 0 5

wav=$tmp/out.wav
song=$("$tools/wav_probe" onset "$wav" 0.01)
echo "  song starts at ${song} s of the recording; block hit at tick $hit_tick, ball lost at tick $lost_tick"
check "the song starts" test "$song" != none
check "the menu is silent and the song starts once the board is served" \
  silent "$("$tools/wav_probe" rms "$wav" 0 "$(later "$song" -0.1)")"
check "the song plays on while the board waits" \
  above "$("$tools/wav_probe" rms "$wav" "$(later "$song" 0.2)" "$(later "$song" 1.8)")" 0.02

# Recording time of a tick of play: the song's start marks the SPACE that served.
at_tick() { awk -v s="$song" -v a="$served" -v b="$played" -v t="$1" -v d="$2" \
  'BEGIN { printf "%.3f", s + (b - a) + t / 60 + d }'; }

read -r match match_at < <("$tools/wav_probe" match "$wav" "$run_dir/audio/plopp_hi_f_01.ogg" \
  "$(at_tick "$hit_tick" -0.5)" "$(at_tick "$hit_tick" 0.5)")
echo "  the first note of the block melody matches $match at ${match_at} s"
check "a block hit sounds the first note of the melody" above "$match" 0.5
read -r unmatched _ < <("$tools/wav_probe" match "$wav" "$run_dir/audio/plopp_hi_f_01.ogg" \
  "$(later "$song" 0.2)" "$(later "$song" 1.2)")
check "the song alone does not pass for that note ($unmatched)" above 0.3 "$unmatched"
check "the song stops after the ball is lost" silent "$("$tools/wav_probe" rms "$wav" \
  "$(at_tick "$lost_tick" 0.3)" "$(at_tick "$lost_tick" 1.4)")"
check "the song plays again on the next serve" \
  above "$("$tools/wav_probe" rms "$wav" "$(at_tick "$lost_tick" 2.0)" "$(at_tick "$lost_tick" 2.8)")" 0.02

# The first sound after a still while: the voice is let go in the pause after
# the lost ball, and the song of the next serve must still start on its tick.
# The block note's place in the recording gives the game's clock there.
again_at=$("$tools/wav_probe" onset "$wav" 0.01 "$(at_tick "$lost_tick" 0.3)")
late_ms=$(awk -v g="$again_at" -v m="$match_at" -v h="$hit_tick" -v a="$again_tick" \
  'BEGIN { printf "%.0f", (g - m - (a - h) / 60) * 1000 }')
echo "  the song comes back at ${again_at} s, ${late_ms} ms from its tick (tick $again_tick, reckoned from the block note)"
check "the song after the still pause starts on its tick (${late_ms} ms; limit 100 either way)" \
  awk -v l="$late_ms" 'BEGIN { exit !(l > -100 && l < 100) }'

finish
