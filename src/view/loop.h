// loop.h — what every platform's event loop does with the game, written once.
//
// A platform owns one Loop for a run of the program, starts it, and hands it
// every event as the game's own: a key down or up (mapped to rules/keys.h), the
// window's focus lost, a 60 Hz timer tick, a close. loop_event runs the event
// (rules/game.h: then the held keys become paddle rates) and plays what it
// left to be heard through the platform's speakers (view/speakers.h). The loop
// then asks take_frame whether a frame is due, draws it with draw_frame
// (view/frame.h) through its paint primitives (view/paint.h), and after
// showing it clears the picture to clear_colour.
#pragma once

#include "rules/game.h"
#include "view/paint.h"
#include "view/sound_bank.h"

struct Loop {
    Game game;
    SpeakersTold speakers;  // what the speakers were told: the melody's step, the song on or off
    bool frame_due;  // a tick has run (or the loop has just started) since the last frame
};

// The game of a fresh program, on the title screen, with its first frame due.
void start_loop(Loop& loop);
// One event, then its sounds.
void loop_event(Loop& loop, Event event);
// True once for every frame due: after the first tick since the last frame,
// and at the start.
bool take_frame(Loop& loop);
// The colour to clear the picture to once a frame is shown: the state's own.
Colour clear_colour(const Loop& loop);
