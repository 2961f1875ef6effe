// sound_watch.h — desktop: the sound server, watched for the sound thread
// (sound_allegro.cpp), which alone calls everything here. Sound servers come
// and go (a headset connects, a server restarts, a laptop resumes) and can
// stop answering (a hung or stopped server), and Allegro 5.2's drivers
// neither notice a server that went away (their voice thread then spins on
// failed writes, a whole core), nor find one that comes back or starts late,
// and they wait without limit on one that does not answer. So the watch keeps
// a connection of its own to the server (system.h) and says what the sound
// device is to do; the sound thread does it and says how it went. The watch
// knows nothing of Allegro. One line is said each way.
#pragma once

// Connects to the server within this long, when the sound comes up or is looked for.
constexpr int SERVER_CONNECT_TIMEOUT_MS = 500;
// A server that has not answered a request for this long has stopped answering.
constexpr int SERVER_ANSWER_LIMIT_MS = 2000;
// How often the sound thread has the watch look.
constexpr int WATCH_PERIOD_MS = 250;

// What the sound device is to do, as the watch finds the server.
enum class DeviceStep {
    KEEP,       // nothing changes
    OPEN,       // open the device and load the sounds: a server answers, or none is there to wait on
    TAKE_DOWN,  // the server went away: the sound down, the driver's voice thread included
    BRING_UP,   // a server answers again: the sound up again
};

class ServerWatch {
public:
    // Sound thread. The first look: OPEN, or KEEP while a server is there and
    // silent (nothing is opened on it: the drivers would wait on it for ever).
    // late_server: whether the driver finds a server that was not there when
    // it first opened (a driver that cannot is not tried again for one).
    DeviceStep start(bool late_server);
    // Sound thread, every WATCH_PERIOD_MS.
    DeviceStep look();
    // Sound thread: how the OPEN or BRING_UP just asked for went.
    void came_up(bool up);
    // Sound thread: whether the voice may be let go or brought back now. The
    // drivers wait without limit on a server that stopped answering, so only
    // on one that has just answered a request (waited for up to a short
    // while), or with no server under the device.
    bool answers_now();
    // Sound thread, last: the connection let go.
    void end();

private:
    enum class Watching {
        SERVER,   // the sound stands on a server that answers: its connection is watched
        STALLED,  // the sound stands on a server that stopped answering: watched for its answer
        LOOKING,  // no sound: a server is looked for once a second
        NOTHING,  // a device of its own (no server under it), or no sound to be had: nothing to watch
    };
    Watching now_ = Watching::LOOKING;
    int looks_ = 0;
    DeviceStep asked_ = DeviceStep::KEEP;  // the step whose outcome came_up gives
    bool connected_at_open_ = false;       // the first OPEN was on a server that answered
    bool late_server_ = true;
};
