// loop.cpp — the event loop's contract with the game.
#include "view/loop.h"

#include <cstring>

#include "view/frame.h"

namespace glimmora {

void start_loop(Loop& loop)
{
    start_program(loop.game);
    loop.speakers = SpeakersTold{};
    loop.frame_due = true;
    loop.background = background_colour(loop.game.state);
    loop.drawn_any = false;
    loop.drawn_hash = 0;
    loop.drawn_background = loop.background;
    loop.at_rest = false;
}

void loop_event(Loop& loop, Event event)
{
    const bool tick = event.kind == EventKind::TICK;
    if (tick) {
        loop.before_tick = loop.game;
    }
    handle_event(loop.game, event);
    play_sounds(loop.speakers, loop.game.sound);
    // A tick is the game's bytes in, the game's bytes out: one that changed
    // nothing (its outbox empty, as it found it) is followed by more alike.
    // The record has no padding, so its bytes are its state.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what the next tick reads
    loop.at_rest = tick && std::memcmp(&loop.before_tick, &loop.game, sizeof loop.game) == 0;
    if (tick) {
        loop.frame_due = true;
    }
}

bool take_frame(Loop& loop)
{
    const bool due = loop.frame_due;
    loop.frame_due = false;
    return due;
}

void draw_loop_frame(Loop& loop)
{
    loop.drawn_any = true;
    loop.drawn_hash = hash_game(loop.game);
    // Noted before frame_shown below moves background on. After SPACE on the title, a READY frame
    // is drawn on MENU_BLUE and leaves background BLACK, so frame_unchanged is false and the next
    // one is drawn even if the game's hash is the same.
    loop.drawn_background = loop.background;
    paint_clear(loop.background);
    draw_frame(loop.game);
    frame_shown(loop);
}

bool frame_unchanged(const Loop& loop)
{
    return loop.drawn_any && loop.background == loop.drawn_background && hash_game(loop.game) == loop.drawn_hash;
}

void redraw_shown_frame(Loop& loop)
{
    if (!loop.drawn_any) {
        return;
    }
    // The game may have run on since the last drawing, so its hash is taken again; background and
    // frame_due stay untouched for the next frame.
    loop.drawn_hash = hash_game(loop.game);
    paint_clear(loop.drawn_background);
    draw_frame(loop.game);
}

void frame_shown(Loop& loop)
{
    loop.background = background_colour(loop.game.state);
}

bool loop_at_rest(const Loop& loop)
{
    return loop.at_rest && frame_unchanged(loop);
}

bool loop_done(const Loop& loop)
{
    return loop.game.done != 0;
}

}  // namespace glimmora
