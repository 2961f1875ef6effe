// sound_watch.h — desktop: the sound thread, which does all the waiting the
// sound may need, so that the game never does. Sound servers come and go (a
// headset connects, a server restarts, a laptop resumes) and can stop
// answering (a hung or stopped server), and Allegro 5.2's drivers neither
// notice a server that went away (their voice thread then spins on failed
// writes, a whole core), nor find one that comes back or starts late, and
// they wait without limit on one that does not answer. So this thread opens
// the sound, keeps a connection of its own to the server (system.h) and has
// the bank take the sound down when it breaks and bring it up when a server
// answers again; it also lets the sound go at the end. One line is said each
// way. The bank starts the thread and hands it the calls; the thread knows
// nothing else of the bank.
#pragma once

// Connects to the server within this long, when the sound comes up or is looked for.
constexpr int SERVER_CONNECT_TIMEOUT_MS = 500;
// A server that has not answered a request for this long has stopped answering.
constexpr int SERVER_ANSWER_LIMIT_MS = 2000;

// What the thread has the sound bank do (sound_allegro.cpp), from its thread.
struct SoundWatchCalls {
    bool (*open)();       // first: the device opened and the sounds loaded, saying why not; true when up
    void (*take_down)();  // the server went away: the sound down, the driver's voice thread included
    bool (*bring_up)();   // a server answers: the sound up again; false when no device answered
    void (*close)();      // last: the sounds and the audio system let go
};

// Starts the thread; returns at once, unless a thread left running by an
// earlier stop is still ending: that one is given up to 5 s to end, since two
// would share the sound, and if it is still stuck no thread starts (the sound
// stays off, as sound_watch_opened then says).
void start_sound_watch(SoundWatchCalls calls);
// Whether the thread has opened the sound (or found it cannot yet), waiting
// up to wait_ms for it.
bool sound_watch_opened(int wait_ms);
// Ends the thread, which lets the sound go first. False when it has not
// ended within wait_ms (stuck in a sound driver that waits on a server that
// does not answer): it is then left behind, and the program must end without
// Allegro's own shutdown, which would wait on the same driver. True when no
// thread runs.
bool stop_sound_watch(int wait_ms);
