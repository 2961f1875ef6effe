// headless.h — the third platform: no window, no sound device, no browser.
// Its nine primitives (view/paint.h's six, view/speakers.h's three) record
// what they are asked, in order, so that a test or a tool can run the game's
// loop (view/loop.h) as any platform does and read what a player would have
// seen and heard.
//
// The headless platform, step by step of view/loop.h:
//   [x] 1. start: its caller's start_loop;
//   [x] 2. events: whatever its caller hands run_events, as the game's own;
//   [x] 3. frames: after every event that makes one due, on the paint
//          primitives, recorded as PaintCall;
//   [x] 4. done: run_events stops at loop_done;
//   [x] the speaker primitives, recorded as SpeakerCall;
//   [ ] no window, no clock (its caller says when a tick comes), no font (a
//       text is recorded with its size, not measured), no sound decoded.
#pragma once

#include <string>
#include <vector>

#include "view/loop.h"
#include "view/paint.h"
#include "view/samples.h"

namespace glimmora {

struct PaintCall {
    enum Kind { CLEAR, FILLED_RECTANGLE, RECTANGLE, LINE, FILLED_CIRCLE, TEXT } kind;
    Colour colour;
    float x1, y1, x2, y2;  // a circle: its centre in x1, y1 and its radius in x2
    float thickness;       // outlines and lines
    TextSize size;         // texts
    TextAlign align;
    std::string text;
};

struct SpeakerCall {
    enum Kind { PLAY, LOOP, STOP_LOOP } kind;
    SampleId sample;  // NUM_SAMPLES for STOP_LOOP
};

// What the primitives were asked since the last clear_recording.
struct Recording {
    std::vector<PaintCall> paints;
    std::vector<SpeakerCall> speakers;
};
const Recording& recording();
void clear_recording();
void record_speaker(SpeakerCall call);  // for the speakers, beside the paint calls

// One frame as the headless platform saw it: the state drawn and the
// background it was drawn on, with the tick it came after.
struct HeadlessFrame {
    long tick;
    GameState state;
    Colour background;
};

// Runs events through the loop as a platform does: a frame due at the start
// is drawn first, then each event is handed over and a frame drawn when one
// is due (every tick here has its frame). Ticks are counted in *ticks; each
// frame drawn is told to each_frame, with what it painted and what was heard
// since the frame before in recording(), which is cleared after. Stops early
// when the loop is done.
void run_events(Loop& loop, const std::vector<Event>& events, long* ticks,
                void (*each_frame)(const HeadlessFrame&, void*), void* user);

}  // namespace glimmora
