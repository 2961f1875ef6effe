// key_script.cpp — the seeded key script, played as events, as an event loop plays them.
#include "rules/key_script.h"

#include "rules/keys.h"

namespace glimmora {

void play_key_script(Game& g, uint32_t seed, int ticks, void (*each)(int, uint64_t, void*), void* user)
{
    static const int keys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_1, KEY_2, KEY_3, KEY_4};
    constexpr uint32_t num_keys = sizeof keys / sizeof keys[0];
    start_program(g);
    uint64_t x = seed;
    for (int t = 0; t < ticks; t++) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t r = uint32_t(x >> 33);
        // A key event before one tick in four; SPACE comes often enough to start and serve.
        if (r % 4 == 0) {
            const int key = keys[(r >> 2) % num_keys];
            handle_event(g, {(r >> 8) & 1 ? EventKind::KEY_DOWN : EventKind::KEY_UP, key});
        }
        handle_event(g, {EventKind::TICK, 0});
        each(t, hash_game(g), user);
    }
}

}  // namespace glimmora
