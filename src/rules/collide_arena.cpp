// collide_arena.cpp — balls against the paddles and the live arena lines.
#include "rules/collisions.h"
#include "rules/sound.h"

namespace glimmora {

namespace {

constexpr float PADDLE_REACH = 50.0f;  // a paddle further than this is not tested
constexpr float LATCH_RADIUS = 20.0f;  // a bounced ball ignores paddles until this far

// The four sides of a ball's box for arena bounces: top, bottom, left, right.
// The bottom and right sides stand one pixel outside the box.
void arena_sides(const Ball& b, Side sides[4])
{
    const float left = float(double(b.x) - b.half_w);
    const float right = float(double(b.x) + b.half_w);
    const float top = float(double(b.y) - b.half_h);
    const float bottom = float(double(b.y) + b.half_h);
    const float below = float(double(b.y) + b.half_h + 1.0);
    const float beyond = float(double(b.x) + b.half_w + 1.0);
    sides[0] = {left, top, right, top};
    sides[1] = {left, below, right, below};
    sides[2] = {left, top, left, bottom};
    sides[3] = {beyond, top, beyond, bottom};
}

// Whether any side crosses the segment; the sides are tried in order.
bool touches(const Side sides[4], float x1, float y1, float x2, float y2)
{
    for (int i = 0; i < 4; i++) {
        if (side_crosses(sides[i], x1, y1, x2, y2)) {
            return true;
        }
    }
    return false;
}

float distance_to_centre(const Ball& b, const Paddle& p)
{
    return distance(b.x, b.y, int32_t(p.x), int32_t(p.y));
}

}  // namespace

void collide_paddles(Ball* balls, const Paddle* paddles, SoundOut& sound)
{
    for (int i = 0; i < NUM_BALLS; i++) {
        Ball& b = balls[i];
        if (!b.active) {
            continue;
        }
        if (b.on_paddle) {
            // Release the latch once clear of the paddle; bounce again from the next tick.
            if (distance_to_centre(b, paddles[b.last_paddle]) > LATCH_RADIUS) {
                b.on_paddle = 0;
            }
            continue;
        }
        Side sides[4];
        arena_sides(b, sides);
        // Every paddle is tried, even after a bounce in this tick.
        for (int j = 0; j < NUM_PADDLES; j++) {
            const Paddle& p = paddles[j];
            if (!(distance_to_centre(b, p) < PADDLE_REACH)) {
                continue;
            }
            if (touches(sides, p.x1, p.y1, p.x2, p.y2)) {
                add_cue(sound, SOUND_BOUNCE);
                b.on_paddle = 1;
                b.last_paddle = j;
                bounce_off(b, p.x1, p.y1, p.x2, p.y2);
            }
        }
    }
}

void collide_lines(Ball* balls, const Line* lines, SoundOut& sound)
{
    for (int i = 0; i < NUM_BALLS; i++) {
        Ball& b = balls[i];
        if (!b.active) {
            continue;
        }
        Side sides[4];
        arena_sides(b, sides);
        // Lines keep no latch: each one touched bounces the ball, in line order.
        for (int j = 0; j < NUM_LINES; j++) {
            const Line& l = lines[j];
            if (l.live && touches(sides, l.x1, l.y1, l.x2, l.y2)) {
                add_cue(sound, SOUND_BOUNCE);
                bounce_off(b, l.x1, l.y1, l.x2, l.y2);
            }
        }
    }
}

}  // namespace glimmora
