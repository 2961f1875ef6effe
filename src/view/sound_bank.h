// sound_bank.h — the fifteen sound files and the sixteen-step block melody.
// Plain tables, shared by every platform's sound bank and its tests.
#pragma once

#include <cstdint>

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

constexpr int MELODY_STEPS = 16;
// f, c, ciss, fiss in every group of four, in variants 01, 02, 03, 02.
extern const SampleId MELODY[MELODY_STEPS];

// The note for melody step counter (0..15); moves counter on, 15 wrapping to 0.
SampleId next_melody_note(int32_t& counter);
