// silent_sound.cpp — the sound bank for programs with nothing to hear (tools
// that play the rules): every cue is dropped and the song never plays.
#include "rules/sound.h"

void ply_sound(int32_t) {}

int32_t song_playing()
{
    return 0;
}

void stop_song() {}
