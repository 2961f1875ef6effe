// sound_allegro.h — the desktop's sound bank on Allegro's audio add-ons: it
// answers the cues of rules/sound.h, and the program starts and stops it here.
#pragma once

#include <cstdint>

// Start-up and shutdown. A missing sound device or file only silences the game.
void start_audio();
void load_sound_bank();
void destroy_audio();

// The block melody's next step, 0..15; it runs on across boards and games.
int32_t melody_step();
