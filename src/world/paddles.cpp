// paddles.cpp — the four linked paddles: placing, tilting and sliding them.
#include <cmath>

#include "physics/physics.h"
#include "world/world.h"

void ini_paddles(Paddle* paddles, int count)
{
    // Rest place of each paddle: bottom, top, left, right.
    static const float rest[NUM_PADDLES][3] = {
        {400.0f, 532.0f, 0.0f}, {400.0f, 68.0f, 0.0f}, {28.0f, 280.0f, 270.0f}, {772.0f, 280.0f, 270.0f}};
    for (int i = 0; i < count; i++) {
        paddles[i].half_len = 40.0f;
    }
    for (int i = 0; i < count && i < NUM_PADDLES; i++) {
        paddles[i].x = rest[i][0];
        paddles[i].y = rest[i][1];
        paddles[i].angle = rest[i][2];
    }
}

void update_angle(Paddle* paddles, float rate, int count)
{
    for (int i = 0; i < count; i++) {
        float& angle = paddles[i].angle;
        if (i < 2) {
            // The level pair wraps between 0 and 360 and keeps within [320, 360] + [0, 40].
            const double s = double(angle) + rate;
            if (s <= 0.0) {
                angle = 360.0f;
            } else if (s > 360.0) {
                angle = 0.0f;
            }
            angle = float(double(angle) + rate);
            if (angle >= 40.0f && angle <= 41.0f) {
                angle = 40.0f;
            } else if (angle >= 319.0f && angle <= 320.0f) {
                angle = 320.0f;
            }
        } else {
            // The upright pair keeps within [230, 310].
            angle = float(double(angle) + rate);
            if (angle >= 229.0f && angle <= 230.0f) {
                angle = 230.0f;
            } else if (angle >= 310.0f && angle <= 311.0f) {
                angle = 310.0f;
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
    paddles[2].y = float(map(bottom.x, 128.0f, 672.0f, 150.0f, 450.0f));
    paddles[3].y = float(600.0 - paddles[2].y);
    // Only the bottom paddle is held to its track, after the others followed it.
    if (bottom.x <= 128.0f) {
        bottom.x = 128.0f;
    }
    if (bottom.x >= 672.0f) {
        bottom.x = 672.0f;
    }
}
