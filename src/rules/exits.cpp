// exits.cpp — a ball leaving the board or entering the escape box.
#include "rules/collisions.h"

namespace glimmora {

namespace {

int off_board(const Ball& b)
{
    return b.x < BOARD_LEFT || b.x > BOARD_RIGHT || b.y < BOARD_TOP || b.y > BOARD_BOTTOM;
}

int in_escape_box(const Ball& b)
{
    return b.x > ESCAPE_LEFT && b.x < ESCAPE_RIGHT && b.y > ESCAPE_TOP && b.y < ESCAPE_BOTTOM;
}

// The main ball reports at once; an extra ball just leaves play.
int leave_play_where(Ball* balls, unsigned count, int (*gone)(const Ball&))
{
    for (unsigned i = 0; i < count; i++) {
        Ball& b = balls[i];
        if (!b.active || !gone(b)) {
            continue;
        }
        if (i == 0) {
            return 1;
        }
        b.active = 0;
    }
    return 0;
}

}  // namespace

int out_of_board(Ball* balls, unsigned count)
{
    return leave_play_where(balls, count, off_board);
}

int hit_escape(Ball* balls, unsigned count)
{
    return leave_play_where(balls, count, in_escape_box);
}

}  // namespace glimmora
