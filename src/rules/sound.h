// sound.h — the sound cues the rules ask for by number: the seam between the
// rules and the speakers.
//
// The rules only ever call ply_sound, song_playing and stop_song, and define
// none of them: whoever links the rules supplies all three. The desktop links
// its Allegro sound bank, the browser its Web Audio one, the rule tests a
// recorder, and tools with nothing to hear a silent bank.
#pragma once

#include <cstdint>

enum SoundCue : int32_t {
    SOUND_BLOCK = 1,   // the next note of the block melody
    SOUND_BOUNCE = 2,  // a paddle, corner wall or net bounce
    SOUND_CLEAR = 3,   // a block cashed in after an escape
    SOUND_SONG = 4,    // start the looping song
};

// Plays a cue; any other number does nothing.
void ply_sound(int32_t cue);
// 1 while the song plays, else 0.
int32_t song_playing();
void stop_song();
