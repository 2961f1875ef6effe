// keys.h — the keys the game takes, by the game's own names. Each platform
// maps its key events onto these (the desktop from Allegro's key codes, the
// browser from KeyboardEvent.code); any other number is a key the game ignores.
//
// The numbers are the ones the rules have always taken. The state hashes do
// not depend on them (a key reaches the rules by these names), but the fuzz
// corpus (whose inputs may name a key by its number) and the rule tests'
// stray keys do: change one and those follow.
#pragma once

#include <cstdint>

namespace glimmora {

enum Key : int32_t {
    KEY_NONE = 0,  // a key the game has no use for
    KEY_1 = 28,    // SLOW
    KEY_2 = 29,    // BOOST
    KEY_3 = 30,    // MULTI
    KEY_4 = 31,    // NET
                   // a skill's key is a main-row digit: KEY_1 + n is digit n + 1
    KEY_ESCAPE = 59,
    KEY_SPACE = 75,
    KEY_LEFT = 82,
    KEY_RIGHT = 83,
    KEY_UP = 84,
    KEY_DOWN = 85,
};

// The main-row digit a skill's key is on: 1 for KEY_1; the platforms map a
// digit key to the game's key of the same number (rules/skills.h's table).
constexpr int digit_of(int32_t key)
{
    return key - KEY_1 + 1;
}

}  // namespace glimmora
