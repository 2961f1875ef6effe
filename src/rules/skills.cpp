// skills.cpp — the skills' effects, their use and their ticks.
#include "rules/skills.h"

#include "rules/world.h"

namespace glimmora {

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

void reset_skills(Player& player)
{
    for (const Skill& skill : SKILLS) {
        player.*skill.timer = 0;
    }
}

}  // namespace glimmora
