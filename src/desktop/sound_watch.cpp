// sound_watch.cpp — desktop: the sound thread on the sound server.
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

// What the thread is doing about the sound.
enum class Watching {
    SERVER,   // the sound stands on a server that answers: its connection is watched
    STALLED,  // the sound stands on a server that stopped answering: watched for its answer
    LOOKING,  // no sound: a server is looked for once a second
    NOTHING,  // a device of its own (no server under it): nothing to watch
};

std::thread watch_thread;
std::mutex watch_mutex;  // guards the four flags
std::condition_variable watch_wake;
bool watch_stop;
bool watch_opened;
bool watch_ended;
bool watch_left = false;  // a thread that was not waited for (stop_sound_watch gave up) is still running

// A new thread never runs beside one left running: they would share the flags
// and the sound bank. The one left is given this long to end first.
constexpr auto LEFT_THREAD_WAIT = std::chrono::seconds(5);

void say(const char* line)
{
    fprintf(stderr, "glimmora: %s\n", line);
}

// The sound opened as the server allows: on a server that answers, on a
// device of the program's own where there is no server, and not at all
// while one is there and silent (the drivers would wait on it for ever).
Watching open_sound(const SoundWatchCalls& bank)
{
    switch (sound_server_connect(SERVER_CONNECT_TIMEOUT_MS)) {
    case ServerAnswer::ANSWERED:
        if (bank.open()) {
            return Watching::SERVER;
        }
        sound_server_disconnect();
        return Watching::LOOKING;
    case ServerAnswer::NONE: return bank.open() ? Watching::NOTHING : Watching::LOOKING;
    case ServerAnswer::SILENT: say("the sound server does not answer; playing without sound until it does"); break;
    }
    return Watching::LOOKING;
}

// One look, every WATCH_PERIOD; returns what the thread does next.
Watching look(Watching now, const SoundWatchCalls& bank, int& looks)
{
    switch (now) {
    case Watching::NOTHING: return now;
    case Watching::SERVER:
    case Watching::STALLED:
        if (!sound_server_still_there()) {
            sound_server_disconnect();
            bank.take_down();
            say("the sound server went away; playing without sound until it is back");
            return Watching::LOOKING;
        }
        if (sound_server_answering(SERVER_ANSWER_LIMIT_MS) == (now == Watching::SERVER)) {
            return now;
        }
        // The driver's voice thread waits on the stalled server by itself and
        // goes on when it answers; the game plays on meanwhile.
        say(now == Watching::SERVER ? "the sound server stopped answering; playing without sound until it answers"
                                    : "the sound server answers again; playing with sound");
        return now == Watching::SERVER ? Watching::STALLED : Watching::SERVER;
    case Watching::LOOKING:
        if (++looks < LOOKS_PER_RETRY) {
            return now;
        }
        looks = 0;
        if (sound_server_connect(SERVER_CONNECT_TIMEOUT_MS) != ServerAnswer::ANSWERED) {
            return now;
        }
        if (!bank.bring_up()) {
            sound_server_disconnect();
            return now;
        }
        say("the sound server is there; playing with sound");
        return Watching::SERVER;
    }
    return now;
}

void watch(SoundWatchCalls bank)
{
    Watching now = open_sound(bank);
    int looks = 0;
    std::unique_lock<std::mutex> wait(watch_mutex);
    watch_opened = true;
    watch_wake.notify_all();
    while (!watch_wake.wait_for(wait, WATCH_PERIOD, [] { return watch_stop; })) {
        wait.unlock();
        now = look(now, bank, looks);
        wait.lock();
    }
    wait.unlock();
    bank.close();
    sound_server_disconnect();
    wait.lock();
    watch_ended = true;
    watch_left = false;
    watch_wake.notify_all();
}

}  // namespace

void start_sound_watch(SoundWatchCalls calls)
{
    std::unique_lock<std::mutex> wait(watch_mutex);
    if (!watch_wake.wait_for(wait, LEFT_THREAD_WAIT, [] { return !watch_left; })) {
        return;  // still stuck in a driver: no sound this time (sound_watch_opened says so)
    }
    watch_stop = watch_opened = watch_ended = false;
    watch_thread = std::thread(watch, calls);
}

bool sound_watch_opened(int wait_ms)
{
    std::unique_lock<std::mutex> wait(watch_mutex);
    return watch_wake.wait_for(wait, std::chrono::milliseconds(wait_ms), [] { return watch_opened; });
}

bool stop_sound_watch(int wait_ms)
{
    if (!watch_thread.joinable()) {
        return true;
    }
    std::unique_lock<std::mutex> wait(watch_mutex);
    watch_stop = true;
    watch_wake.notify_all();
    if (!watch_wake.wait_for(wait, std::chrono::milliseconds(wait_ms), [] { return watch_ended; })) {
        watch_thread.detach();
        watch_left = true;
        return false;
    }
    wait.unlock();
    watch_thread.join();
    return true;
}
