// speakers_headless.cpp — headless: the speaker primitives of
// view/speakers.h, recorded; and the loop run on given events.
#include "headless/headless.h"
#include "view/speakers.h"

namespace glimmora {

void speaker_play(SampleId sample)
{
    record_speaker({SpeakerCall::PLAY, sample});
}

void speaker_loop(SampleId sample)
{
    record_speaker({SpeakerCall::LOOP, sample});
}

void speaker_stop_loop()
{
    record_speaker({SpeakerCall::STOP_LOOP, NUM_SAMPLES});
}

namespace {

void frame_if_due(Loop& loop, long ticks, void (*each_frame)(const HeadlessFrame&, void*), void* user)
{
    if (!take_frame(loop)) {
        return;
    }
    // The state is copied before drawing, so each_frame gets the state the frame was drawn from.
    const HeadlessFrame frame{ticks, loop.game.state, loop.background};
    draw_loop_frame(loop);
    if (each_frame) {
        each_frame(frame, user);
    }
    // Cleared even without a callback, or the lists would grow for the whole run. When no frame is
    // due this is not reached, and sounds wait for the next frame.
    clear_recording();
}

}  // namespace

void run_events(Loop& loop, const std::vector<Event>& events, long* ticks,
                void (*each_frame)(const HeadlessFrame&, void*), void* user)
{
    frame_if_due(loop, *ticks, each_frame, user);
    for (const Event& event : events) {
        if (loop_done(loop)) {
            return;
        }
        loop_event(loop, event);
        if (event.kind == EventKind::TICK) {
            // Counted before the frame is drawn: starting from 0, the opening frame carries 0 and
            // the first tick's frame carries 1.
            ++*ticks;
        }
        frame_if_due(loop, *ticks, each_frame, user);
    }
}

}  // namespace glimmora
