// audio.h — the sound cues the game asks for by number, and the sound bank
// that plays them. The game's rules only ever call ply_sound, song_playing and
// stop_song; start-up and shutdown call the rest.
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

// Start-up and shutdown. A missing sound device or file only silences the game.
void ini_allegro_audio();
void ini_allegro_sounds();
void destroy_audio();
