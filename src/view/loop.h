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
//      it at once; or, where frame_unchanged says it would be the picture
//      already shown, leaves it out and calls frame_shown. A picture the
//      platform lost (a window uncovered, a canvas resized) is drawn again
//      with redraw_shown_frame. A platform that can sleep (the browser, which
//      would otherwise ask for sixty frames a second to show a still title)
//      may stop its ticks while loop_at_rest holds, and count the ticks due
//      meanwhile as played: they would change nothing;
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
    // The picture last drawn: the game's hash and the colour under it.
    bool drawn_any;
    uint64_t drawn_hash;
    Colour drawn_background;
    // The last event was a tick that left the game to the bit as it found it.
    bool at_rest;
    Game before_tick;  // the game as the last tick found it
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
// Whether the frame due would draw the very picture drawn last: the same game
// on the same colour (the title, READY before the serve, a pause).
bool frame_unchanged(const Loop& loop);
// For a platform that leaves out a frame it need not draw (the same picture on
// the same colour again): the frame counts as shown all the same.
void frame_shown(Loop& loop);
// The last picture drawn again, on the colour it was drawn on, with the game
// as it is now; for a platform whose picture was lost. Nothing before the first.
void redraw_shown_frame(Loop& loop);
// Whether nothing is owed: the last event was a tick that changed nothing in
// the game, so every tick after it changes nothing either until another event
// (a key, focus lost, a close), and the picture shown is the game as it
// stands (the title, the game-over screen, READY before the serve).
bool loop_at_rest(const Loop& loop);
// Whether the game has ended (ESCAPE, or a close): the platform leaves its loop.
bool loop_done(const Loop& loop);

}  // namespace glimmora
