// sound_watch.h — desktop: a thread that watches the sound server. Sound
// servers come and go (a headset connects, a server restarts), and Allegro
// 5.2's drivers neither notice a server that went away (their voice thread
// then spins on failed writes, a whole core) nor find one that comes back or
// starts late. So the watch keeps a connection of its own to the server
// (system.h): when it breaks, it has the bank take the sound down; when a
// server answers again, it has the bank bring it up, reload the sounds and
// resume the song. One line is said each way. The bank starts the watch and
// hands it the calls; the watch knows nothing else of the bank.
#pragma once

// Connects to the server within this long, when the sound comes up or is looked for.
constexpr int SERVER_CONNECT_TIMEOUT_MS = 500;

// What the watch has the sound bank do (sound_allegro.cpp), from its thread.
struct SoundWatchCalls {
    void (*take_down)();  // the server went away: the sound down, the driver's voice thread included
    bool (*bring_up)();   // a server answers: the sound up again; false when no device answered
};

// sound_up: the sound stands on a server that answered (watched for loss);
// otherwise there is no sound yet, and a server is looked for.
void start_sound_watch(bool sound_up, SoundWatchCalls calls);
// Ends the watch and its connection; nothing when none runs.
void stop_sound_watch();
