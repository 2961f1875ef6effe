// sound_bank.h — the fifteen sound files, the sixteen-step block melody, and
// play_sounds, which turns what the rules left in the sound outbox into
// samples for the speakers. The tables are shared by every platform.
#pragma once

#include <cstdint>

#include "rules/sound.h"

// In the order the files are loaded (and destroyed).
enum SampleId {
    PLOPP_HI_CISS_01, PLOPP_HI_CISS_02, PLOPP_HI_CISS_03,
    PLOPP_HI_C_01, PLOPP_HI_C_02, PLOPP_HI_C_03,
    PLOPP_HI_FISS_01, PLOPP_HI_FISS_02, PLOPP_HI_FISS_03,
    PLOPP_HI_F_01, PLOPP_HI_F_02, PLOPP_HI_F_03,
    SHORT_BASS, TOPP, SONG01,
    NUM_SAMPLES
};

// Paths relative to the working directory, indexed by SampleId.
extern const char* const SAMPLE_FILES[NUM_SAMPLES];
// What each file is to the player, for a note on missing ones ("the bounce").
extern const char* const SAMPLE_ROLES[NUM_SAMPLES];

constexpr int MELODY_STEPS = 16;
// f, c, ciss, fiss in every group of four, in variants 01, 02, 03, 02.
extern const SampleId MELODY[MELODY_STEPS];

// The note for melody step counter (0..15); moves counter on, 15 wrapping to 0.
SampleId next_melody_note(int32_t& counter);

constexpr SampleId SONG = SONG01;  // the looping song

// What the speakers have been told, for one run of the program.
struct SoundPlayer {
    int32_t melody_step = 0;  // the block melody's next step, running on across boards and games
    int32_t song_heard = 0;   // whether the speakers were last told to loop the song
};

// Plays the outbox through the speakers (view/speakers.h): its cues in order,
// then the song started or stopped where the rules changed their mind.
void play_sounds(SoundPlayer& player, const SoundOut& out);
