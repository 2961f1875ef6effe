// sound_bank.cpp — the tables behind the sound cues, and the cues played.
#include "view/sound_bank.h"

#include "view/speakers.h"

const char* const SAMPLE_FILES[NUM_SAMPLES] = {
    "audio/plopp_hi_ciss_01.ogg", "audio/plopp_hi_ciss_02.ogg", "audio/plopp_hi_ciss_03.ogg",
    "audio/plopp_hi_c_01.ogg",    "audio/plopp_hi_c_02.ogg",    "audio/plopp_hi_c_03.ogg",
    "audio/plopp_hi_fiss_01.ogg", "audio/plopp_hi_fiss_02.ogg", "audio/plopp_hi_fiss_03.ogg",
    "audio/plopp_hi_f_01.ogg",    "audio/plopp_hi_f_02.ogg",    "audio/plopp_hi_f_03.ogg",
    "audio/short_bass.ogg",       "audio/topp.ogg",             "audio/song01.ogg",
};

const char* const SAMPLE_ROLES[NUM_SAMPLES] = {
    "the block notes", "the block notes", "the block notes", "the block notes", "the block notes",
    "the block notes", "the block notes", "the block notes", "the block notes", "the block notes",
    "the block notes", "the block notes", "the bounce",      "the cash-in",     "the song",
};

const SampleId MELODY[MELODY_STEPS] = {
    PLOPP_HI_F_01, PLOPP_HI_C_01, PLOPP_HI_CISS_01, PLOPP_HI_FISS_01,
    PLOPP_HI_F_02, PLOPP_HI_C_02, PLOPP_HI_CISS_02, PLOPP_HI_FISS_02,
    PLOPP_HI_F_03, PLOPP_HI_C_03, PLOPP_HI_CISS_03, PLOPP_HI_FISS_03,
    PLOPP_HI_F_02, PLOPP_HI_C_02, PLOPP_HI_CISS_02, PLOPP_HI_FISS_02,
};

SampleId next_melody_note(int32_t& counter)
{
    const SampleId note = MELODY[counter];
    counter = counter == MELODY_STEPS - 1 ? 0 : counter + 1;
    return note;
}

void play_sounds(SoundPlayer& player, const SoundOut& out)
{
    // The one table from cue to sample.
    for (int32_t i = 0; i < out.count; i++) {
        switch (SoundCue(out.cues[i])) {
        case SOUND_BLOCK: speaker_play(next_melody_note(player.melody_step)); break;
        case SOUND_BOUNCE: speaker_play(SHORT_BASS); break;
        case SOUND_CLEAR: speaker_play(TOPP); break;
        }
    }
    if (out.song_on != player.song_heard) {
        player.song_heard = out.song_on;
        if (out.song_on) {
            speaker_loop(SONG);
        } else {
            speaker_stop_loop();
        }
    }
}
