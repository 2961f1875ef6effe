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

// For the sound watch: the sound taken down, the driver's voice thread (the
// one that spins on a dead server) included; and brought up again, the loop
// resumed if one was asked for. False when no device answered.
void take_sound_down();
bool bring_sound_up();
