// sound_allegro.h — the desktop's speakers (view/speakers.h) on Allegro's
// audio add-ons: the program starts and stops them here.
#pragma once

#include <cstdint>
#include <functional>

// Start-up and shutdown. A missing sound device or file only silences the
// game, and neither ever waits on the sound server: the sound thread opens
// the device and loads the sounds while the game starts.
void start_sound();
// Whether the sound thread has opened the sound or found it cannot yet,
// waiting up to wait_ms (for the sound tests).
bool sound_opened(int wait_ms);
// Lets the sound go. False when the sound thread is stuck in a driver for
// longer than wait_ms: the program must then end without Allegro's own
// shutdown (which would wait on the same driver).
bool stop_sound(int wait_ms);

// Whether the loop is heard now (for the sound tests).
bool speaker_looping();
// How many instances the loop has had since start_sound (for the sound tests).
int speaker_loop_instances();

// Runs meanwhile with the bank held, as the sound thread does while it takes
// the sound down or brings it up: the speakers' samples are dropped
// meanwhile, and a loop started or stopped meanwhile is applied afterwards.
void hold_sound_bank(const std::function<void()>& meanwhile);
