// serve_trace — plays level 1 from a fresh game with no keys held, on the real
// rules, and prints what the end-to-end sound test listens for: the tick of
// the first block hit and of the first lost ball, counted from the SPACE that
// starts play.
#include <cstdio>

#include "rules/game.h"
#include "rules/keys.h"

namespace {

// Hits the standing blocks can still take: every block hit takes one.
int hits_left(const Game& g)
{
    int hits = 0;
    for (const Block& b : g.blocks) {
        hits += b.alive ? b.hits : 0;
    }
    return hits;
}

}  // namespace

int main()
{
    static Game g;
    start_program(g);
    // Events as the game's loop hands them over: SPACE, the READY tick, SPACE.
    handle_event(g, {EventKind::KEY_DOWN, KEY_SPACE});
    handle_event(g, {EventKind::TICK, 0});
    handle_event(g, {EventKind::KEY_DOWN, KEY_SPACE});
    const int untouched = hits_left(g);
    int first_hit = -1;
    for (int t = 1; t <= 60 * 60; t++) {
        handle_event(g, {EventKind::TICK, 0});
        if (first_hit < 0 && hits_left(g) < untouched) {
            first_hit = t;
        }
        if (g.state == BALL_LOST) {
            printf("first_block_hit %d\nball_lost %d\n", first_hit, t);
            return 0;
        }
    }
    fprintf(stderr, "serve_trace: the ball was not lost within a minute\n");
    return 1;
}
