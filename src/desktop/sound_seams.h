// sound_seams.h — what the sound tests (tests/desktop/sound_test.cpp) may see
// of the desktop's sound thread (sound_allegro.cpp), beyond start_sound and
// stop_sound: what the device does, as the thread last said, and two places
// where a test may hold the thread. The game includes none of this.
#pragma once

#include <functional>

// Whether the sound thread has opened the sound or found it cannot yet,
// waiting up to wait_ms. Main thread.
bool sound_opened(int wait_ms);

// The device as the sound thread left it.
struct SoundHeard {
    bool settled = false;    // the thread has taken everything posted before the call
    bool device = false;     // the audio system installed and the default mixer up
    bool voice = false;      // a voice plays the mixer (let go while nothing is heard)
    bool looping = false;    // the loop is heard now
    int loop_instances = 0;  // instances the loop has had since start_sound: one for the whole run
    int one_shots = 0;       // one-shot samples played since start_sound
};
// Once the thread has taken everything posted so far, waiting up to wait_ms
// (settled says whether it had). Main thread.
SoundHeard sound_heard(int wait_ms);

// Where a test may hold the sound thread, as a slow driver would.
enum class SoundPoint {
    PROBING,  // opening the device, with the drivers' stderr sent nowhere
    CLOSING,  // at the end, just before the sound is let go
};
// The sound thread runs meanwhile at that point (an empty one: nothing), from
// the next start_sound on. Main thread.
void hold_sound_thread(SoundPoint point, std::function<void()> meanwhile);
