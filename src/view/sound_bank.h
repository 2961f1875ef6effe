// sound_bank.h — the sixteen-step block melody, and play_sounds, which turns
// what the rules left in the sound outbox into samples (samples.h) for the
// speakers. Shared by every platform.
#pragma once

#include <cstdint>

#include "rules/sound.h"
#include "view/samples.h"

namespace glimmora {

constexpr int MELODY_STEPS = 16;
// f, c, ciss, fiss in every group of four, in variants 01, 02, 03, 02.
extern const SampleId MELODY[MELODY_STEPS];

// The note for melody step counter (0..15); moves counter on, 15 wrapping to 0.
SampleId next_melody_note(int32_t& counter);

constexpr SampleId SONG = SONG01;  // the looping song

// What the speakers have been told, for one run of the program.
struct SpeakersTold {
    int32_t melody_step = 0;  // the block melody's next step, running on across boards and games
    int32_t song_heard = 0;   // whether the speakers were last told to loop the song
};

// Plays the outbox through the speakers (view/speakers.h): its cues in order,
// then the song started or stopped where the rules changed their mind.
void play_sounds(SpeakersTold& told, const SoundOut& out);

}  // namespace glimmora
