// announce.h — what the game says in words to a player who cannot see the
// picture (a screen reader): a new level served, a ball lost, the game over
// with its score, a new best. Only changes are told, never each tick; each
// platform with such a player hands the words on (the page, through a polite
// live region, at most once a second).
#pragma once

#include <cstdint>
#include <string>

#include "rules/game.h"

namespace glimmora {

// What was last told.
struct Told {
    bool started = false;
    GameState state = MENU;
    int32_t level = 0;
    int32_t lives = 0;
    int32_t hi_score = 0;
};

// The words for what changed since the last call, or "" when nothing did.
std::string announcement(Told& told, const Game& g);

}  // namespace glimmora
