// sound_allegro.h — the desktop's speakers (view/speakers.h) on Allegro's
// audio add-ons: the program starts and stops them here.
#pragma once

#include <cstdint>

// Start-up and shutdown. A missing sound device or file only silences the game.
void start_audio();
void load_sound_bank();
void destroy_audio();

// Whether the loop is heard now (for the sound tests).
bool speaker_looping();
