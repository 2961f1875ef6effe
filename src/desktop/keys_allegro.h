// keys_allegro.h — desktop (Allegro keyboard): Allegro's key codes mapped onto
// the game's key names of rules/keys.h.
#pragma once

#include <allegro5/keycodes.h>

#include "rules/keys.h"

// The game's numbers were Allegro's from the start; recorded key scripts and
// state hashes rely on that staying so.
static_assert(int(KEY_1) == ALLEGRO_KEY_1 && int(KEY_2) == ALLEGRO_KEY_2 && int(KEY_3) == ALLEGRO_KEY_3 &&
                  int(KEY_4) == ALLEGRO_KEY_4 && int(KEY_ESCAPE) == ALLEGRO_KEY_ESCAPE &&
                  int(KEY_SPACE) == ALLEGRO_KEY_SPACE && int(KEY_LEFT) == ALLEGRO_KEY_LEFT &&
                  int(KEY_RIGHT) == ALLEGRO_KEY_RIGHT && int(KEY_UP) == ALLEGRO_KEY_UP &&
                  int(KEY_DOWN) == ALLEGRO_KEY_DOWN,
              "the game's key numbers are Allegro's");

// The game's key for an Allegro key code; KEY_NONE for a key the game ignores.
inline Key game_key(int keycode)
{
    switch (keycode) {
    case ALLEGRO_KEY_1: return KEY_1;
    case ALLEGRO_KEY_2: return KEY_2;
    case ALLEGRO_KEY_3: return KEY_3;
    case ALLEGRO_KEY_4: return KEY_4;
    case ALLEGRO_KEY_ESCAPE: return KEY_ESCAPE;
    case ALLEGRO_KEY_SPACE: return KEY_SPACE;
    case ALLEGRO_KEY_LEFT: return KEY_LEFT;
    case ALLEGRO_KEY_RIGHT: return KEY_RIGHT;
    case ALLEGRO_KEY_UP: return KEY_UP;
    case ALLEGRO_KEY_DOWN: return KEY_DOWN;
    default: return KEY_NONE;
    }
}
