#!/usr/bin/env bash
# Synthesizes GLIMMORA's fifteen sounds from the note lists below with sox,
# straight to Ogg Vorbis. sox -R makes every run give the same bytes.
#   scripts/generate/make-sounds.sh [output folder, default assets/audio]
set -euo pipefail

out=${1:-"$(dirname "$0")/../../assets/audio"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=44100
sx() { sox -R -V1 "$@"; }

# A note name (C4, F#6, Bb2) as sox's "%n": semitones from A4 = 440 Hz.
pitch() {
  local name=$1 letter=${1:0:1} rest=${1:1} semis
  case $letter in
    C) semis=-9 ;; D) semis=-7 ;; E) semis=-5 ;; F) semis=-4 ;; G) semis=-2 ;; A) semis=0 ;; B) semis=2 ;;
    *) echo "bad note $name" >&2; exit 1 ;;
  esac
  case $rest in
    \#*) semis=$((semis + 1)); rest=${rest:1} ;;
    b*) semis=$((semis - 1)); rest=${rest:1} ;;
  esac
  echo "%$((semis + 12 * (rest - 4)))"
}

# --- The block melody: C, C#, F and F# up around 1 kHz, in three timbres. ---
# 01 a round sine drop, 02 a brighter triangle blip, 03 a plucked string.
plop() {  # plop FILE NOTE VARIANT
  local f; f=$(pitch "$2")
  case $3 in
    01) sx -n -r $RATE -c 1 "$1" synth 0.22 sine "$f" fade q 0.003 0.22 0.2 gain -5 ;;
    02) sx -n -r $RATE -c 1 "$1" synth 0.14 triangle "$f" fade h 0.002 0.14 0.12 gain -7 ;;
    03) sx -n -r $RATE -c 1 "$1" synth 0.3 pluck "$f" fade q 0.001 0.3 0.25 gain -4 ;;
  esac
}
for variant in 01 02 03; do
  plop "$out/plopp_hi_c_$variant.ogg" C6 $variant
  plop "$out/plopp_hi_ciss_$variant.ogg" C#6 $variant
  plop "$out/plopp_hi_f_$variant.ogg" F6 $variant
  plop "$out/plopp_hi_fiss_$variant.ogg" F#6 $variant
done

# --- A bounce: a short low thump, falling from 110 Hz to 55 Hz. ---
sx -n -r $RATE -c 1 "$out/short_bass.ogg" synth 0.16 sine 110-55 fade q 0.002 0.16 0.14 gain -2

# --- A block cashed in: a short bright tick. ---
sx -n -r $RATE -c 1 "$out/topp.ogg" synth 0.04 square 2200 fade q 0.001 0.04 0.035 gain -14

# --- The song: A minor, 120 beats a minute, Am F C G, 8 seconds that loop. ---
# Each voice is a list of NOTE:EIGHTHS (an eighth is 0.25 s; "-" rests). Every
# note fades in and out, so the loop seam meets silence in every voice.
EIGHTH=0.25
voice() {  # voice NAME WAVE GAIN ATTACK NOTE:EIGHTHS...
  local name=$1 wave=$2 gain=$3 attack=$4 i=0 parts=()
  shift 4
  for step in "$@"; do
    local note=${step%%:*} len=${step##*:} dur seg="$work/$name-$i.wav"
    dur=$(awk "BEGIN { print $len * $EIGHTH }")
    if [ "$note" = - ]; then
      sx -n -r $RATE -c 1 "$seg" trim 0 "$dur"
    elif [ "$note" = hat ]; then
      sx -n -r $RATE -c 1 "$seg" synth "$dur" whitenoise highpass 7000 fade q 0.001 "$dur" "$(awk "BEGIN { print $dur - 0.01 }")" gain -30
    else
      sx -n -r $RATE -c 1 "$seg" synth "$dur" "$wave" "$(pitch "$note")" fade q "$attack" "$dur" 0.06 gain "$gain"
    fi
    parts+=("$seg")
    i=$((i + 1))
  done
  sx "${parts[@]}" "$work/$name.wav"
}

voice bass triangle -8 0.01 \
  A2:1 A2:1 A3:1 A2:1 A2:1 E3:1 A2:1 G2:1 \
  F2:1 F2:1 F3:1 F2:1 F2:1 C3:1 F2:1 E2:1 \
  C3:1 C3:1 C4:1 C3:1 C3:1 G3:1 C3:1 B2:1 \
  G2:1 G2:1 G3:1 G2:1 G2:1 D3:1 G2:1 E2:1
voice pad_root sine -18 0.3 A3:8 F3:8 C4:8 G3:8
voice pad_third sine -19 0.3 C4:8 A3:8 E4:8 B3:8
voice pad_fifth sine -19 0.3 E4:8 C4:8 G4:8 D4:8
voice lead pluck -9 0.005 \
  E5:2 A5:1 B5:1 C6:2 B5:1 A5:1 \
  A5:2 F5:1 A5:1 C6:3 A5:1 \
  G5:2 E5:1 G5:1 C6:2 D6:1 E6:1 \
  D6:2 B5:1 G5:1 B5:2 A5:1 G5:1
voice hat none 0 0 \
  -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 \
  -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1 -:1 hat:1

sx -m "$work"/bass.wav "$work"/pad_root.wav "$work"/pad_third.wav "$work"/pad_fifth.wav \
  "$work"/lead.wav "$work"/hat.wav "$work/song.wav"
sx "$work/song.wav" -C 4 "$out/song01.ogg" norm -4

echo "wrote 15 sounds to $out"
