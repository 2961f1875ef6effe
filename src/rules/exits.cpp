// exits.cpp — a ball leaving the board or entering the escape box.
#include "rules/collisions.h"

namespace glimmora {

namespace {

bool off_board(const Ball& b)
{
    return b.x < BOARD_LEFT || b.x > BOARD_RIGHT || b.y < BOARD_TOP || b.y > BOARD_BOTTOM;
}

bool in_escape_box(const Ball& b)
{
    return b.x > ESCAPE_LEFT && b.x < ESCAPE_RIGHT && b.y > ESCAPE_TOP && b.y < ESCAPE_BOTTOM;
}

// The main ball reports at once; an extra ball just leaves play.
bool leave_play_where(Ball* balls, unsigned count, bool (*gone)(const Ball&))
{
    for (unsigned i = 0; i < count; i++) {
        Ball& b = balls[i];
        if (!b.active || !gone(b)) {
            continue;
        }
        if (i == 0) {
            return true;
        }
        b.active = 0;
    }
    return false;
}

}  // namespace

bool out_of_board(Ball* balls, unsigned count)
{
    return leave_play_where(balls, count, off_board);
}

bool hit_escape(Ball* balls, unsigned count)
{
    return leave_play_where(balls, count, in_escape_box);
}

}  // namespace glimmora
