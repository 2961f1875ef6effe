// skills.h — the skills, one row each: the key that uses it, the Player
// timer that counts its cooldown down, the cooldown, how long its effect
// lasts before its end is run (0: no end of its own; BOOST's doubled points
// are read from its timer where blocks score), and what starts and ends the
// effect. The timers stay fields of the flat Player record, whose bytes are
// the game's state. Everything else that knows the skills (the resets, the
// view's labels, the fuzzer, the tests) walks this table, and the build
// refuses a table that misses a timer or a row that is not whole.
#pragma once

#include <cstdint>
#include <iterator>

#include "rules/game.h"
#include "rules/keys.h"

namespace glimmora {

struct Skill {
    int32_t key;             // rules/keys.h
    PlayerTimer timer;       // 0 when ready
    int32_t cooldown;        // ticks from use until ready again
    int32_t lasts;           // ticks until end runs; 0 for none
    void (*start)(Game& g);  // run when used; nullptr: the timer alone
    void (*end)(Game& g);    // run when the effect has lasted its ticks; only where it lasts
};

// The effects, in skills.cpp.
void slow_down(Game& g);
void speed_back(Game& g);
void release_extras(Game& g);
void raise_net(Game& g);
void lower_net(Game& g);

// In the order of their keys and of their labels along the bottom band.
inline constexpr Skill SKILLS[] = {
    {KEY_1, &Player::slow_timer, SLOW_COOLDOWN, SLOW_TICKS, slow_down, speed_back},
    {KEY_2, &Player::boost_timer, BOOST_TICKS, 0, nullptr, nullptr},
    {KEY_3, &Player::multi_timer, MULTI_COOLDOWN, 0, release_extras, nullptr},
    {KEY_4, &Player::net_timer, NET_COOLDOWN, NET_TICKS, raise_net, lower_net},
};
inline constexpr int NUM_SKILLS = int(std::size(SKILLS));

// (Whether an end is there where an effect lasts is a test's to check:
// builds that keep null checks of functions, as the sanitizers do, cannot
// compare a function's address at compile time.)
consteval bool skills_whole()
{
    for (int i = 0; i < NUM_SKILLS; i++) {
        const Skill& s = SKILLS[i];
        if (!s.timer || s.cooldown <= 0 || s.lasts < 0 || s.lasts >= s.cooldown) {
            return false;
        }
        for (int j = 0; j < i; j++) {
            if (SKILLS[j].timer == s.timer || SKILLS[j].key == s.key) {
                return false;
            }
        }
    }
    return true;
}
static_assert(skills_whole(), "each skill its own key and timer, a cooldown, and an effect that ends before it");
// The record is its four fields of the game and one timer a skill: a timer
// with no row in SKILLS would never be reset, used or drawn.
static_assert(sizeof(Player) == (PLAYER_FIELDS + NUM_SKILLS) * sizeof(int32_t),
              "one row in SKILLS for every skill timer in Player");

// The skill on this key, if it is ready: its effect started, its cooldown begun.
void use_skill(Game& g, int keycode);
// One tick off every skill's timer (which stops at 0), each effect ended at its tick.
void update_skills(Game& g);
// Every skill ready: a new game and a new board start with none cooling down.
void reset_skills(Player& player);

}  // namespace glimmora
