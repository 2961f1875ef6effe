// sound_allegro.h — the desktop's speakers (view/speakers.h) on Allegro's
// audio add-ons: the program starts and stops them here.
#pragma once

#include <cstdint>
#include <functional>

// Start-up and shutdown. A missing sound device or file only silences the game.
void start_audio();
void load_sound_bank();
void destroy_audio();

// Whether the loop is heard now (for the sound tests).
bool speaker_looping();
// How many instances the loop has had since start_audio (for the sound tests).
int speaker_loop_instances();

// Runs meanwhile with the bank held, as the sound watch does while it takes
// the sound down or brings it up: the speakers' samples are dropped
// meanwhile, and a loop started or stopped meanwhile is applied afterwards.
void hold_sound_bank(const std::function<void()>& meanwhile);
