// speakers.h — the few sound primitives every platform implements, the twin
// of paint.h: what is heard is decided once, in play_sounds (sound_bank.h),
// and each platform plays samples through these: on Allegro's audio add-ons
// for the desktop (desktop/sound_allegro.cpp), on Web Audio for the browser
// (browser/sound_web.cpp with its page's sound_web.js), and as a record of
// the calls on the headless platform (headless/speakers_headless.cpp). A sample that cannot
// be played (no device, a file missing, not decoded yet) is the platform's to
// handle: silence, or the loop started once it can be.
#pragma once

#include "view/samples.h"

namespace glimmora {

// One sample, once, over whatever else plays.
void speaker_play(SampleId sample);
// One sample from its start, looping until speaker_stop_loop; only one loops at a time.
void speaker_loop(SampleId sample);
void speaker_stop_loop();

}  // namespace glimmora
