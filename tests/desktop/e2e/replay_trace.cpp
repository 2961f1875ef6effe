// replay_trace < TRACE — the events glimmora-traced says it took (its keys,
// focus changes, ticks and close, in order) played again through the game's
// loop on the headless platform, with no window at all; the hash of the game
// after each tick set against the one the window's game told. Prints what it
// replayed and the first tick that differs; exit status 0 when none does.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "headless/headless.h"

using namespace glimmora;

namespace {

struct Replay {
    const Loop* loop;
    std::vector<unsigned long long> told;  // the window's hash after each tick
    long ticks = 0;
    long first_difference = -1;
};

void compare(const HeadlessFrame& frame, void* user)
{
    auto& replay = *static_cast<Replay*>(user);
    if (frame.tick == 0) {
        return;  // the frame drawn at the start comes before any tick
    }
    replay.ticks = frame.tick;
    const unsigned long long hash = hash_game(replay.loop->game);
    if (replay.first_difference < 0 &&
        (size_t(frame.tick) > replay.told.size() || replay.told[size_t(frame.tick) - 1] != hash)) {
        replay.first_difference = frame.tick;
    }
}

}  // namespace

int main()
{
    static Loop loop;  // the game's record is large for a stack
    start_loop(loop);
    std::vector<Event> events;
    Replay replay;
    replay.loop = &loop;
    char line[256];
    long keys = 0, focus_lost = 0;
    while (fgets(line, sizeof line, stdin)) {
        unsigned long long hash;
        int key;
        if (sscanf(line, "tick %llx", &hash) == 1) {
            events.push_back({EventKind::TICK, 0});
            replay.told.push_back(hash);
        } else if (sscanf(line, "down %d", &key) == 1) {
            events.push_back({EventKind::KEY_DOWN, key});
            keys++;
        } else if (sscanf(line, "up %d", &key) == 1) {
            events.push_back({EventKind::KEY_UP, key});
        } else if (strncmp(line, "focus-lost", 10) == 0) {
            events.push_back({EventKind::FOCUS_LOST, 0});
            focus_lost++;
        } else if (strncmp(line, "close", 5) == 0) {
            events.push_back({EventKind::CLOSE, 0});
        }
    }
    long ticks = 0;
    run_events(loop, events, &ticks, compare, &replay);
    printf("replayed %zu events: %ld ticks, %ld keys pressed, %ld focus lost; the window told %zu ticks\n",
           events.size(), ticks, keys, focus_lost, replay.told.size());
    if (replay.first_difference >= 0) {
        printf("the game differs from the window's at tick %ld\n", replay.first_difference);
        return 1;
    }
    return size_t(ticks) == replay.told.size() && ticks > 0 ? 0 : 1;
}
