// paddles.cpp — the four linked paddles: placing, tilting and sliding them.
#include <cmath>

#include "rules/geometry.h"
#include "rules/world.h"

namespace glimmora {

namespace {

// The tilt limits either way from rest, for the level pair (wrapping through
// 0 / 360) and the upright pair.
constexpr float LEVEL_HIGH = MAX_TILT;
constexpr float LEVEL_LOW = 360.0f - MAX_TILT;
constexpr float UPRIGHT_LOW = UPRIGHT - MAX_TILT;
constexpr float UPRIGHT_HIGH = UPRIGHT + MAX_TILT;

}  // namespace

void rest_paddles(Paddle* paddles, int count)
{
    for (int i = 0; i < count; i++) {
        paddles[i].half_len = PADDLE_HALF_LEN;
    }
    for (int i = 0; i < count && i < NUM_PADDLES; i++) {
        paddles[i].x = PADDLE_REST[i][0];
        paddles[i].y = PADDLE_REST[i][1];
        paddles[i].angle = PADDLE_REST[i][2];
    }
}

void update_angle(Paddle* paddles, float rate, int count)
{
    for (int i = 0; i < count; i++) {
        float& angle = paddles[i].angle;
        if (i < 2) {
            // The level pair wraps between 0 and 360 and keeps within 40 degrees of 0.
            const double s = double(angle) + rate;
            if (s <= 0.0) {
                angle = 360.0f;
            } else if (s > 360.0) {
                angle = 0.0f;
            }
            angle = float(double(angle) + rate);
            if (angle >= LEVEL_HIGH && angle <= LEVEL_HIGH + 1.0f) {
                angle = LEVEL_HIGH;
            } else if (angle >= LEVEL_LOW - 1.0f && angle <= LEVEL_LOW) {
                angle = LEVEL_LOW;
            }
        } else {
            // The upright pair keeps within 40 degrees of 270, without wrapping.
            angle = float(double(angle) + rate);
            if (angle >= UPRIGHT_LOW - 1.0f && angle <= UPRIGHT_LOW) {
                angle = UPRIGHT_LOW;
            } else if (angle >= UPRIGHT_HIGH && angle <= UPRIGHT_HIGH + 1.0f) {
                angle = UPRIGHT_HIGH;
            }
        }
    }
}

void update_positions(Paddle* paddles, int count)
{
    for (int i = 0; i < count; i++) {
        Paddle& p = paddles[i];
        const double a = radians(p.angle);
        const double c = std::cos(a), s = std::sin(a);
        p.x1 = float(p.x + c * p.half_len);
        p.y1 = float(p.y + s * p.half_len);
        p.x2 = float(p.x - c * p.half_len);
        p.y2 = float(p.y - s * p.half_len);
    }
}

void move_paddles(Paddle* paddles, float rate)
{
    Paddle& bottom = paddles[0];
    bottom.x = float(double(bottom.x) + rate);
    paddles[1].x = bottom.x;
    // The side paddles follow the bottom one, the right one mirrored about y = 300.
    paddles[2].y = float(map(bottom.x, TRACK_LEFT, TRACK_RIGHT, SIDE_TRACK_TOP, SIDE_TRACK_BOTTOM));
    paddles[3].y = float(double(SCREEN_H) - paddles[2].y);
    // Only the bottom paddle is held to its track, after the others followed it.
    if (bottom.x <= TRACK_LEFT) {
        bottom.x = TRACK_LEFT;
    }
    if (bottom.x >= TRACK_RIGHT) {
        bottom.x = TRACK_RIGHT;
    }
}

}  // namespace glimmora
