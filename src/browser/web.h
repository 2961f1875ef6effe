// web.h — browser (emscripten): what the page calls in the WebAssembly module (web_main.cpp), and
// what the module's parts share. The page (page.js) owns the loop: it
// calls web_tick 60 times a second, web_frame when a tick has run, and hands
// over keys by their KeyboardEvent.code.
#pragma once

#include <cstdint>

extern "C" {
void web_start();                      // the program's start: menu, world
int web_key(const char* code);         // the game's key code for a KeyboardEvent.code, or -1
void web_key_down(int key);
void web_key_up(int key);
void web_focus_lost();                 // every held key let go
void web_tick();                       // one 60 Hz tick
void web_frame();                      // one frame, drawn through the canvas primitives
void web_redraw();                     // the last frame again, after the canvas was resized
int web_done();                        // 1 once ESCAPE ended the game
int web_sample_count();
const char* web_sample_file(int sample);   // path relative to the page
const char* web_state_hash();              // hash_game of the live game, in hexadecimal
const char* web_replay(uint32_t seed, int ticks);  // the key script's hashes, a line per tick
}

// sound_web.cpp: silences the cues (and holds the melody) while the key script replays.
void mute_sound(bool mute);
