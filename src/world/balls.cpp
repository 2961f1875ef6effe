// balls.cpp — the serve, the straight-line move, MULTI's release and SLOW's speed.
#include "physics/geometry.h"
#include "world/world.h"

void ini_balls(Ball* balls, int count, float speed)
{
    for (int i = 0; i < count; i++) {
        Ball& b = balls[i];
        b.half_w = 2.0f;
        b.half_h = 2.0f;
        b.on_paddle = 0;
        b.base_speed = speed;
        b.speed = b.base_speed;
        if (i == 0) {
            // Up and to the left, just above the bottom paddle.
            b.x = 390.0f;
            b.y = 528.0f;
            b.active = 1;
            b.extra = 0;
            b.dx = -0.1f;
            b.dy = 0.3f;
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
        b.dir_len = get_magnitude(Vector{b.dx, b.dy, b.dir_len});
        if (b.dir_len == 0.0f) {
            continue;  // no heading, no move (and no 0 / 0)
        }
        b.x = float(b.x + double(b.speed) * (double(b.dx) / b.dir_len));
        b.y = float(b.y - double(b.speed) * (double(b.dy) / b.dir_len));
    }
}

void spawn_multi_ball(Ball* balls, int count)
{
    // Each extra ball fans out from the main ball's heading by a fixed change.
    static const double fan[NUM_BALLS][2] = {{0.0, 0.0}, {0.1, 0.1}, {-0.1, 0.1}, {-0.1, -0.1}};
    const Ball& main_ball = balls[0];
    for (int i = 1; i < count && i < NUM_BALLS; i++) {
        Ball& b = balls[i];
        if (b.active) {
            continue;
        }
        b.active = 1;
        b.x = main_ball.x;
        b.y = main_ball.y;
        b.dx = float(main_ball.dx + fan[i][0]);
        b.dy = float(main_ball.dy + fan[i][1]);
    }
}

void set_ball_speed(Ball* balls, int count, float speed)
{
    for (int i = 0; i < count; i++) {
        if (balls[i].active) {
            balls[i].speed = speed;
        }
    }
}
