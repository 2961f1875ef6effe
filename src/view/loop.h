// loop.h — everything a platform's event loop does with the game, written once.
//
// A platform owns one Loop for a run of the program and:
//   1. starts it with start_loop, before its first event;
//   2. hands it every event as the game's own with loop_event: a key down or
//      up (mapped to rules/keys.h; any other key as KEY_NONE or left out), the
//      window's focus lost, a 60 Hz tick, a close (where it has a window that
//      can be closed). loop_event runs the event through the rules and plays
//      what it left to be heard through the platform's speakers
//      (view/speakers.h);
//   3. asks take_frame whether a frame is due (once ticks that piled up have
//      run, where it can tell) and, when it is, draws it with
//      draw_loop_frame through its paint primitives (view/paint.h) and shows
//      it at once;
//   4. stops when loop_done says so, and lets go of what it holds.
//
// The picture a frame is drawn on is kept here, not by each platform: the
// colour the picture was left in when the last frame was shown, which is the
// state's colour at that moment. So the first frame after SPACE on the title
// screen is drawn on the title's blue, as the game has always shown it; the
// very first frame is drawn on its own state's colour.
#pragma once

#include "rules/game.h"
#include "view/paint.h"
#include "view/sound_bank.h"

namespace glimmora {

struct Loop {
    Game game;
    SpeakersTold speakers;  // what the speakers were told: the melody's step, the song on or off
    bool frame_due;         // a tick has run (or the loop has just started) since the last frame
    Colour background;      // what the next frame is drawn on
};

// The game of a fresh program, on the title screen, with its first frame due.
void start_loop(Loop& loop);
// One event, then its sounds.
void loop_event(Loop& loop, Event event);
// True once for every frame due: after the first tick since the last frame,
// and at the start.
bool take_frame(Loop& loop);
// The frame due: the picture cleared to the colour the next frame is drawn
// on, then draw_frame; the platform shows it right after.
void draw_loop_frame(Loop& loop);
// For a platform that leaves out a frame it need not draw (the same picture on
// the same colour again): the frame counts as shown all the same.
void frame_shown(Loop& loop);
// Whether the game has ended (ESCAPE, or a close): the platform leaves its loop.
bool loop_done(const Loop& loop);

}  // namespace glimmora
