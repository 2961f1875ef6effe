// key_script.h — a fixed, seeded script of key presses played on a fresh game,
// with the state's hash after every tick. The desktop build and the browser
// build play it to show that they run the same game to the bit.
#pragma once

#include <cstdint>

#include "rules/game.h"

namespace glimmora {

// Starts g as the program does, then plays ticks ticks: before each, maybe one
// key goes down or up (arrows, SPACE and the four skills, drawn from seed by
// integer arithmetic alone); after each, each(tick, hash_game(g), user).
void play_key_script(Game& g, uint32_t seed, int ticks, void (*each)(int, uint64_t, void*), void* user);

}  // namespace glimmora
