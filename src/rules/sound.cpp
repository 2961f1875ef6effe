// sound.cpp — the sound outbox.
#include "rules/sound.h"

namespace glimmora {

void add_cue(SoundOut& out, SoundCue cue)
{
    if (out.count < MAX_CUES) {
        out.cues[out.count] = cue;
        out.count = out.count + 1;
    }
}

void clear_cues(SoundOut& out)
{
    // add_cue fills slots from 0 up without gaps, so the first count slots hold every cue it left.
    for (int32_t i = 0; i < out.count; i++) {
        out.cues[i] = 0;
    }
    out.count = 0;
}

}  // namespace glimmora
