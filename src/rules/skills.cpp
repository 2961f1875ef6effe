// skills.cpp — SLOW, BOOST, MULTI and NET: their table, their use and their ticks.
#include "rules/skills.h"

#include "rules/keys.h"
#include "rules/world.h"

namespace glimmora {

namespace {

void slow_down(Game& g)
{
    set_ball_speed(g.balls, NUM_BALLS, SLOW_SPEED);
}

void speed_back(Game& g)
{
    set_ball_speed(g.balls, NUM_BALLS, g.balls[0].base_speed);  // the slow ticks are over
}

void release_extras(Game& g)
{
    spawn_multi_ball(g.balls, NUM_BALLS);  // the cooldown starts even when no ball was left to release
}

void raise_net(Game& g)
{
    set_net_up(g.lines, 1);
}

void lower_net(Game& g)
{
    set_net_up(g.lines, 0);  // the net has stood its time
}

}  // namespace

const Skill SKILLS[NUM_SKILLS] = {
    {KEY_1, &Player::slow_timer, SLOW_COOLDOWN, SLOW_TICKS, slow_down, speed_back},
    {KEY_2, &Player::boost_timer, BOOST_TICKS, 0, nullptr, nullptr},
    {KEY_3, &Player::multi_timer, MULTI_COOLDOWN, 0, release_extras, nullptr},
    {KEY_4, &Player::net_timer, NET_COOLDOWN, NET_TICKS, raise_net, lower_net},
};

void use_skill(Game& g, int keycode)
{
    for (const Skill& skill : SKILLS) {
        int32_t& timer = g.player.*skill.timer;
        if (skill.key == keycode && timer == 0) {
            if (skill.start) {
                skill.start(g);
            }
            timer = skill.cooldown;
        }
    }
}

void update_skills(Game& g)
{
    for (const Skill& skill : SKILLS) {
        int32_t& timer = g.player.*skill.timer;
        timer = timer - 1;
        if (skill.lasts && timer == skill.cooldown - skill.lasts) {
            skill.end(g);
        }
        if (timer <= 0) {
            timer = 0;
        }
    }
}

}  // namespace glimmora
