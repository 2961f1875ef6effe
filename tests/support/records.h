// records.h — world records for the rule tests, built field by field so that
// a test says only what matters to it and survives a new field.
#pragma once

#include "rules/skills.h"
#include "rules/sound.h"
#include "rules/world.h"

namespace glimmora {

// A ball in play at (x, y) heading (dx, dy) (y up), of the serve's size, at speed.
inline Ball ball_at(float x, float y, float dx, float dy, float speed = 1.5f)
{
    Ball b{};  // the rest zero: not latched, not an extra, heading length not yet known
    b.x = x;
    b.y = y;
    b.base_speed = speed;
    b.speed = speed;
    b.half_w = 2.0f;
    b.half_h = 2.0f;
    b.active = 1;
    b.dx = dx;
    b.dy = dy;
    return b;
}

// A level paddle centred on (x, y), with the given end points.
inline Paddle paddle_at(float x, float y, float x1, float y1, float x2, float y2)
{
    return Paddle{.x = x, .y = y, .angle = 0.0f, .half_len = 40.0f, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

// Every skill's cooldown left, added up: 0 when all are ready.
inline int32_t skill_timers_sum(const Player& player)
{
    int32_t sum = 0;
    for (const Skill& skill : SKILLS) {
        sum += player.*skill.timer;
    }
    return sum;
}

// How many times the outbox holds one cue.
inline int cues_of(const SoundOut& out, int32_t cue)
{
    int n = 0;
    for (int32_t i = 0; i < out.count; i++) {
        n += out.cues[i] == cue;
    }
    return n;
}

}  // namespace glimmora
