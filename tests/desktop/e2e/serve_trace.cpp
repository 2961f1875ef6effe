// serve_trace — plays level 1 from a fresh program with no keys held, through
// the game's loop on the headless platform, and prints what the end-to-end
// sound test listens for, in ticks counted from the SPACE that starts play:
// the first block note heard, the ball lost, the song stopped, and the song
// started again on the next serve.
#include <cstdio>
#include <vector>

#include "headless/headless.h"
#include "rules/keys.h"

using namespace glimmora;

namespace {

struct Trace {
    long play_from = -1;  // the tick of the SPACE that starts play
    long first_block_hit = -1;
    long ball_lost = -1;
    long song_stopped = -1;
    long song_again = -1;
};

void look(const HeadlessFrame& frame, void* user)
{
    auto& trace = *static_cast<Trace*>(user);
    const long t = frame.tick - trace.play_from;
    for (const SpeakerCall& s : recording().speakers) {
        if (trace.first_block_hit < 0 && s.kind == SpeakerCall::PLAY && s.sample <= PLOPP_HI_F_03) {
            trace.first_block_hit = t;
        }
        if (trace.song_stopped < 0 && s.kind == SpeakerCall::STOP_LOOP) {
            trace.song_stopped = t;
        }
        if (trace.song_stopped >= 0 && trace.song_again < 0 && s.kind == SpeakerCall::LOOP) {
            trace.song_again = t;
        }
    }
    if (trace.ball_lost < 0 && frame.state == BALL_LOST) {
        trace.ball_lost = t;
    }
}

}  // namespace

int main()
{
    static Loop loop;
    start_loop(loop);
    long ticks = 0;
    Trace trace;
    // Events as the game's loop hands them over: SPACE, the READY tick, SPACE.
    run_events(loop, {{EventKind::KEY_DOWN, KEY_SPACE}, {EventKind::TICK, 0}, {EventKind::KEY_DOWN, KEY_SPACE}}, &ticks,
               nullptr, nullptr);
    trace.play_from = ticks;
    for (int t = 1; t <= 60 * 60 && trace.song_again < 0; t++) {
        run_events(loop, {{EventKind::TICK, 0}}, &ticks, look, &trace);
    }
    if (trace.song_again < 0) {
        fprintf(stderr, "serve_trace: the ball was not lost and served again within a minute\n");
        return 1;
    }
    printf("first_block_hit %ld\nball_lost %ld\nsong_stopped %ld\nsong_again %ld\n", trace.first_block_hit,
           trace.ball_lost, trace.song_stopped, trace.song_again);
    return 0;
}
