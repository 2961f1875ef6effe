// key_script.h — a fixed, seeded script of key presses played on a fresh game,
// with the state's hash after every tick. The desktop build and the browser
// build play it to show that they run the same game to the bit.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/game.h"

namespace glimmora {

// The script's events for ticks ticks: before each tick, maybe one key goes
// down or up (arrows, SPACE and every skill's key, drawn from seed by integer
// arithmetic alone). A platform plays them through its loop.
std::vector<Event> key_script_events(uint32_t seed, int ticks);

// Starts g as the program does, then plays the script's events on it; after
// each tick, each(tick, hash_game(g), user).
void play_key_script(Game& g, uint32_t seed, int ticks, void (*each)(int, uint64_t, void*), void* user);

}  // namespace glimmora
