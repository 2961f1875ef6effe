// sound_allegro.h — the desktop's speakers (view/speakers.h) on Allegro's
// audio add-ons: the program starts (and the sound tests stop) them here,
// from its main thread.
#pragma once

// Start-up and shutdown. A missing sound device or file only silences the
// game, and neither ever waits on the sound server: the sound thread opens
// the device and loads the sounds while the game starts. False when no
// thread could be started (or the one before is still ending): the speakers
// are then silent, and do nothing.
bool start_sound();
// Lets the sound go, for a program that goes on without it (the game itself
// never does: it ends the process). False when the sound thread has not
// ended within wait_ms (stuck in a driver that waits on a server that does
// not answer): the program must then end without Allegro's own shutdown,
// which would wait on the same driver. A later call may wait for it again;
// true when no thread runs.
bool stop_sound(int wait_ms);
