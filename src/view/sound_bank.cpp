// sound_bank.cpp — the tables behind the sound cues, and the cues played.
#include "view/sound_bank.h"

#include "view/speakers.h"

namespace glimmora {

const SampleId MELODY[MELODY_STEPS] = {
    PLOPP_HI_F_01,    PLOPP_HI_C_01,    PLOPP_HI_CISS_01, PLOPP_HI_FISS_01, PLOPP_HI_F_02,    PLOPP_HI_C_02,
    PLOPP_HI_CISS_02, PLOPP_HI_FISS_02, PLOPP_HI_F_03,    PLOPP_HI_C_03,    PLOPP_HI_CISS_03, PLOPP_HI_FISS_03,
    PLOPP_HI_F_02,    PLOPP_HI_C_02,    PLOPP_HI_CISS_02, PLOPP_HI_FISS_02,
};

SampleId next_melody_note(int32_t& counter)
{
    const SampleId note = MELODY[counter];
    counter = counter == MELODY_STEPS - 1 ? 0 : counter + 1;
    return note;
}

void play_sounds(SpeakersTold& told, const SoundOut& out)
{
    // The one table from cue to sample.
    for (int32_t i = 0; i < out.count; i++) {
        switch (SoundCue(out.cues[i])) {
        case SOUND_BLOCK: speaker_play(next_melody_note(told.melody_step)); break;
        case SOUND_BOUNCE: speaker_play(SHORT_BASS); break;
        case SOUND_CASH_IN: speaker_play(TOPP); break;
        case SOUND_CUES_END: break;  // not a cue: the end of their list
        }
    }
    if (out.song_on != told.song_heard) {
        told.song_heard = out.song_on;
        if (out.song_on) {
            speaker_loop(SONG);
        } else {
            speaker_stop_loop();
        }
    }
}

}  // namespace glimmora
