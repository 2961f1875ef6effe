// balls.cpp — the serve, the straight-line move, MULTI's release and SLOW's speed.
#include "rules/world.h"

#include "rules/geometry.h"

namespace glimmora {

// Puts ball 0 in play and parks the rest as inactive extras, already given their size and speed
// for spawn_multi_ball, which sets neither.
void serve_balls(Ball* balls, int count, float speed)
{
    for (int i = 0; i < count; i++) {
        Ball& b = balls[i];
        b.half_w = BALL_HALF_SIZE;
        b.half_h = BALL_HALF_SIZE;
        b.on_paddle = 0;
        b.base_speed = speed;
        b.speed = b.base_speed;
        if (i == 0) {
            b.x = SERVE_X;
            b.y = SERVE_Y;
            b.active = 1;
            b.extra = 0;
            b.dx = SERVE_DX;
            b.dy = SERVE_DY;
        } else {
            b.x = 0.0f;
            b.y = 0.0f;
            b.active = 0;
            b.extra = 1;
            b.dx = 0.0f;
            b.dy = 0.0f;
        }
    }
}

void update_balls(Ball* balls, int count)
{
    for (int i = 0; i < count; i++) {
        Ball& b = balls[i];
        if (!b.active) {
            continue;
        }
        // Recomputed on every move, since dx and dy may have changed. Dividing by it makes speed
        // the distance covered per call: heading (3, 4) at speed 10 moves 6 right and 8 up, with y
        // subtracted because dy points up.
        b.dir_len = vector_length(Vector{b.dx, b.dy, b.dir_len});
        if (b.dir_len == 0.0f) {
            continue;  // no heading, no move (and no 0 / 0)
        }
        b.x = float(b.x + double(b.speed) * (double(b.dx) / b.dir_len));
        b.y = float(b.y - double(b.speed) * (double(b.dy) / b.dir_len));
    }
}

void spawn_multi_ball(Ball* balls, int count)
{
    const Ball& main_ball = balls[0];
    // The NUM_BALLS bound holds for MULTI_FAN's index, whatever count is passed. Extras already in
    // flight are left alone.
    for (int i = 1; i < count && i < NUM_BALLS; i++) {
        Ball& b = balls[i];
        if (b.active) {
            continue;
        }
        b.active = 1;
        b.x = main_ball.x;
        b.y = main_ball.y;
        b.dx = float(main_ball.dx + MULTI_FAN[i][0]);
        b.dy = float(main_ball.dy + MULTI_FAN[i][1]);
    }
}

void set_ball_speed(Ball* balls, int count, float speed)
{
    for (int i = 0; i < count; i++) {
        if (balls[i].active) {
            // base_speed is untouched, so the serve's speed stays on record; inactive balls keep
            // the speed they had.
            balls[i].speed = speed;
        }
    }
}

}  // namespace glimmora
