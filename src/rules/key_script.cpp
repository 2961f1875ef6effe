// key_script.cpp — the seeded key script, played as events, as an event loop plays them.
#include "rules/key_script.h"

#include <iterator>

#include "rules/keys.h"
#include "rules/skills.h"

namespace glimmora {

std::vector<Event> key_script_events(uint32_t seed, int ticks)
{
    int keys[5 + NUM_SKILLS] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE};
    for (int i = 0; i < NUM_SKILLS; i++) {
        keys[5 + i] = SKILLS[i].key;
    }
    constexpr uint32_t num_keys = std::size(keys);
    std::vector<Event> events;
    uint64_t x = seed;
    for (int t = 0; t < ticks; t++) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t r = uint32_t(x >> 33);
        // A key event before one tick in four; SPACE comes often enough to start and serve.
        if (r % 4 == 0) {
            const int key = keys[(r >> 2) % num_keys];
            events.push_back({(r >> 8) & 1 ? EventKind::KEY_DOWN : EventKind::KEY_UP, key});
        }
        events.push_back({EventKind::TICK, 0});
    }
    return events;
}

void play_key_script(Game& g, uint32_t seed, int ticks, void (*each)(int, uint64_t, void*), void* user)
{
    start_program(g);
    int t = 0;
    for (const Event& event : key_script_events(seed, ticks)) {
        handle_event(g, event);
        if (event.kind == EventKind::TICK) {
            each(t++, hash_game(g), user);
        }
    }
}

}  // namespace glimmora
