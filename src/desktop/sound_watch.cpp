// sound_watch.cpp — desktop: the sound server watched, for the sound thread.
// Every function here is called from the sound thread only.
#include "desktop/sound_watch.h"

#include "desktop/system.h"

namespace {

constexpr int LOOKS_PER_RETRY = 4;       // a server is looked for once a second
constexpr int ANSWER_NOW_WAIT_MS = 100;  // a server that answers does so in well under a millisecond

}  // namespace

DeviceStep ServerWatch::start(bool late_server)
{
    late_server_ = late_server;
    switch (sound_server_connect(SERVER_CONNECT_TIMEOUT_MS)) {
    case ServerAnswer::ANSWERED: connected_at_open_ = true; break;
    case ServerAnswer::NONE: connected_at_open_ = false; break;
    case ServerAnswer::SILENT:
        tell_player("the sound server does not answer; playing without sound until it does");
        now_ = Watching::LOOKING;
        return DeviceStep::KEEP;
    }
    asked_ = DeviceStep::OPEN;
    return DeviceStep::OPEN;
}

void ServerWatch::came_up(bool up)
{
    if (asked_ == DeviceStep::OPEN && !connected_at_open_) {
        // A device of its own, or none: a driver that finds no late server is not tried again.
        now_ = up || !late_server_ ? Watching::NOTHING : Watching::LOOKING;
    } else if (up) {
        if (asked_ == DeviceStep::BRING_UP) {
            tell_player("the sound server is there; playing with sound");
        }
        now_ = Watching::SERVER;
    } else {
        sound_server_disconnect();
        now_ = Watching::LOOKING;
    }
    asked_ = DeviceStep::KEEP;
}

DeviceStep ServerWatch::look()
{
    switch (now_) {
    case Watching::NOTHING: return DeviceStep::KEEP;
    case Watching::SERVER:
    case Watching::STALLED:
        if (!sound_server_still_there()) {
            sound_server_disconnect();
            tell_player("the sound server went away; playing without sound until it is back");
            now_ = Watching::LOOKING;
            return DeviceStep::TAKE_DOWN;
        }
        if (sound_server_answering(SERVER_ANSWER_LIMIT_MS) != (now_ == Watching::SERVER)) {
            // The driver's voice thread waits on the stalled server by itself and
            // goes on when it answers; the game plays on meanwhile.
            tell_player(now_ == Watching::SERVER
                            ? "the sound server stopped answering; playing without sound until it answers"
                            : "the sound server answers again; playing with sound");
            now_ = now_ == Watching::SERVER ? Watching::STALLED : Watching::SERVER;
        }
        return DeviceStep::KEEP;
    case Watching::LOOKING:
        if (++looks_ < LOOKS_PER_RETRY) {
            return DeviceStep::KEEP;
        }
        looks_ = 0;
        if (sound_server_connect(SERVER_CONNECT_TIMEOUT_MS) != ServerAnswer::ANSWERED) {
            return DeviceStep::KEEP;
        }
        asked_ = DeviceStep::BRING_UP;
        return DeviceStep::BRING_UP;
    }
    return DeviceStep::KEEP;
}

bool ServerWatch::answers_now()
{
    switch (now_) {
    case Watching::NOTHING: return true;
    case Watching::SERVER: return sound_server_answers_within(ANSWER_NOW_WAIT_MS);
    case Watching::STALLED:
    case Watching::LOOKING: return false;
    }
    return false;
}

void ServerWatch::end()
{
    sound_server_disconnect();
}
