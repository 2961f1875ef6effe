// audio.h — the sound cues the game asks for by number, and the sound bank
// that plays them.
//
// This is the seam between the rules and the speakers. The rules
// (glimmora_core) only ever call ply_sound, song_playing and stop_song, and
// define none of them: whoever links the core supplies all three. The game
// links the Allegro sound bank (audio.cpp); the rule tests link a recorder
// (tests/recording_audio.cpp); tools with nothing to hear link the silent bank
// (silent_audio.cpp, the glimmora_silent_audio library). Only the Allegro bank
// has the start-up and shutdown calls below.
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

// The block melody's next step, 0..15; it runs on across boards and games.
int32_t melody_step();

// Start-up and shutdown. A missing sound device or file only silences the game.
void ini_allegro_audio();
void ini_allegro_sounds();
void destroy_audio();
