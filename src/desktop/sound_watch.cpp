// sound_watch.cpp — desktop: the watch thread on the sound server.
#include "desktop/sound_watch.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "desktop/system.h"

namespace {

constexpr auto WATCH_PERIOD = std::chrono::milliseconds(250);  // how often the connection is looked at
constexpr int LOOKS_PER_RETRY = 4;                             // a server is looked for once a second

std::thread watch_thread;
std::mutex watch_mutex;
std::condition_variable watch_wake;
bool watch_stop;

// While the sound stands on a server, looks at the connection four times a
// second; while it does not, looks for a server once a second and has the
// bank bring the sound up when one answers.
void watch(bool sound_up, SoundWatchCalls bank)
{
    int looks = 0;
    std::unique_lock<std::mutex> wait(watch_mutex);
    while (!watch_wake.wait_for(wait, WATCH_PERIOD, [] { return watch_stop; })) {
        if (sound_up) {
            if (sound_server_still_there()) {
                continue;
            }
            sound_server_disconnect();
            bank.take_down();
            sound_up = false;
            fprintf(stderr, "glimmora: the sound server went away; playing without sound until it is back\n");
            continue;
        }
        if (++looks < LOOKS_PER_RETRY) {
            continue;
        }
        looks = 0;
        if (!sound_server_connect(SERVER_CONNECT_TIMEOUT_MS)) {
            continue;
        }
        sound_up = bank.bring_up();
        if (sound_up) {
            fprintf(stderr, "glimmora: the sound server is there; playing with sound\n");
        } else {
            sound_server_disconnect();
        }
    }
}

}  // namespace

void start_sound_watch(bool sound_up, SoundWatchCalls calls)
{
    watch_stop = false;
    watch_thread = std::thread(watch, sound_up, calls);
}

void stop_sound_watch()
{
    if (!watch_thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> hold(watch_mutex);
        watch_stop = true;
    }
    watch_wake.notify_all();
    watch_thread.join();
    sound_server_disconnect();
}
