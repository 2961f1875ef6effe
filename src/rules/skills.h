// skills.h — the four skills, one row each: the key that uses it, the Player
// timer that counts its cooldown down, the cooldown, how long its effect
// lasts before its end is run (0: no end of its own; BOOST's doubled points
// are read from its timer where blocks score), and what starts and ends the
// effect. The timers stay fields of the flat Player record, whose bytes are
// the game's state; the view labels each skill from its own table
// (view/screens.cpp), by the same timers.
#pragma once

#include <cstdint>

#include "rules/game.h"

namespace glimmora {

struct Skill {
    int32_t key;             // rules/keys.h
    PlayerTimer timer;       // 0 when ready
    int32_t cooldown;        // ticks from use until ready again
    int32_t lasts;           // ticks until end runs; 0 for none
    void (*start)(Game& g);  // run when used; nullptr: the timer alone
    void (*end)(Game& g);    // run when the effect has lasted its ticks
};

inline constexpr int NUM_SKILLS = 4;
extern const Skill SKILLS[NUM_SKILLS];

// The skill on this key, if it is ready: its effect started, its cooldown begun.
void use_skill(Game& g, int keycode);
// One tick off every skill's timer (which stops at 0), each effect ended at its tick.
void update_skills(Game& g);

}  // namespace glimmora
