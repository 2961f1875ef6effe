// web.h — browser (emscripten): what the page calls in the WebAssembly module (web_main.cpp). The
// page's play loop calls web_tick web_ticks_per_second() times a second, from
// animation frames, and web_frame after each frame that ran a tick (it draws
// only when a frame is due and the picture changed), and hands over keys by
// their KeyboardEvent.code. While web_at_rest holds it asks for no frame and
// runs no tick until the next key: those ticks would change nothing.
#pragma once

#include <cstdint>

extern "C" {
void web_start();               // the program's start: menu, world
int web_key(const char* code);  // the game's key code for a KeyboardEvent.code, or -1
void web_key_down(int key);
void web_key_up(int key);
void web_focus_lost();           // every held key let go
void web_tick();                 // one 60 Hz tick
void web_frame();                // the frame due, if one is, drawn through the canvas primitives
void web_redraw();               // the last frame again, after the canvas was resized
const char* web_announcement();  // what changed, in words, for the page's live region; "" when nothing did
int web_at_rest();               // 1 while ticks change nothing and the picture shown is the game's
int web_done();                  // 1 once ESCAPE ended the game
int web_sample_count();
const char* web_sample_file(int sample);  // path relative to the page
const char* web_sample_role(int sample);  // what the file is to the player: "the bounce"
int web_screen_width();                   // the picture's size in the game's pixels
int web_screen_height();
int web_ticks_per_second();
// For the tests, which call these on the published page (web_test.py,
// web_app_test.py, engines_test.py, frames_compare.py): in the module players
// get on purpose, so that the hashes the tests compare with the desktop's
// come from the very module served, not from a test build of it. They cost
// the module about 7 KB of its 49 KB (the key script is linked for them).
const char* web_state_hash();                      // hash_game of the live game, in hexadecimal
const char* web_replay(uint32_t seed, int ticks);  // the key script's hashes, a line per tick
void web_draw_replayed(uint32_t seed, int ticks);  // the key script's game after ticks ticks, drawn
}
