// keys_allegro.h — desktop (Allegro keyboard): Allegro's key codes mapped onto
// the game's key names of rules/keys.h.
#pragma once

#include <allegro5/keycodes.h>

#include "rules/keys.h"
#include "rules/skills.h"

// The game's numbers were Allegro's from the start; the fuzz corpus and the
// rule tests rely on that staying so (rules/keys.h).
static_assert(int(glimmora::KEY_1) == ALLEGRO_KEY_1 && int(glimmora::KEY_2) == ALLEGRO_KEY_2 &&
                  int(glimmora::KEY_3) == ALLEGRO_KEY_3 && int(glimmora::KEY_4) == ALLEGRO_KEY_4 &&
                  int(glimmora::KEY_ESCAPE) == ALLEGRO_KEY_ESCAPE && int(glimmora::KEY_SPACE) == ALLEGRO_KEY_SPACE &&
                  int(glimmora::KEY_LEFT) == ALLEGRO_KEY_LEFT && int(glimmora::KEY_RIGHT) == ALLEGRO_KEY_RIGHT &&
                  int(glimmora::KEY_UP) == ALLEGRO_KEY_UP && int(glimmora::KEY_DOWN) == ALLEGRO_KEY_DOWN,
              "the game's key numbers are Allegro's");

consteval bool skill_keys_on_digits()
{
    for (const glimmora::Skill& skill : glimmora::SKILLS) {
        if (skill.key != ALLEGRO_KEY_1 + glimmora::digit_of(skill.key) - 1 || glimmora::digit_of(skill.key) > 9) {
            return false;
        }
    }
    return true;
}
static_assert(skill_keys_on_digits(), "every skill's key is a main-row digit 1 to 9, numbered as Allegro's");

// The game's key for an Allegro key code; glimmora::KEY_NONE for a key the game ignores.
inline glimmora::Key game_key(int keycode)
{
    for (const glimmora::Skill& skill : glimmora::SKILLS) {
        if (keycode == skill.key) {
            return glimmora::Key(skill.key);  // the skills' digits, as numbered alike
        }
    }
    switch (keycode) {
    case ALLEGRO_KEY_ESCAPE: return glimmora::KEY_ESCAPE;
    case ALLEGRO_KEY_SPACE: return glimmora::KEY_SPACE;
    case ALLEGRO_KEY_LEFT: return glimmora::KEY_LEFT;
    case ALLEGRO_KEY_RIGHT: return glimmora::KEY_RIGHT;
    case ALLEGRO_KEY_UP: return glimmora::KEY_UP;
    case ALLEGRO_KEY_DOWN: return glimmora::KEY_DOWN;
    default: return glimmora::KEY_NONE;
    }
}
