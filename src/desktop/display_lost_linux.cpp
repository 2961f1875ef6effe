// display_lost_linux.cpp — desktop (Xlib): the I/O-error handler for a lost X
// server, and whether a server answers at all, and with GLX.
#include <atomic>
#include <csignal>
#include <cstdlib>

#include <X11/Xlib.h>
#include <unistd.h>

#include "desktop/system.h"

namespace {

// Xlib calls this from whichever thread finds the X server gone. Its default
// handler calls exit(), whose atexit shutdown of Allegro then races the main
// thread and hangs or crashes; nothing of the game is left to save, so leave
// at once with one line. Two threads can find it gone at once; the first says
// so and ends the process, the other waits for that.
std::atomic_flag display_lost_said = ATOMIC_FLAG_INIT;

int display_lost(Display*)
{
    if (!display_lost_said.test_and_set()) {
        tell_player("the display connection was lost");
        _exit(1);
    }
    for (;;) {
        pause();
    }
}

}  // namespace

void watch_display_connection()
{
    signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(display_lost);
}

DisplayServer display_server_now()
{
    // A server that was just held by another client can refuse the first
    // connection after it lets go, on a busy machine: asked a few more times
    // over a second before it is said to be missing.
    constexpr int TRIES = 5;
    constexpr useconds_t BETWEEN_US = 200000;
    Display* connection = XOpenDisplay(nullptr);
    for (int tried = 1; !connection && getenv("DISPLAY") && tried < TRIES; tried++) {
        usleep(BETWEEN_US);
        connection = XOpenDisplay(nullptr);
    }
    if (!connection) {
        return DisplayServer::NONE;
    }
    int opcode, event, error;
    const bool glx = XQueryExtension(connection, "GLX", &opcode, &event, &error);
    XCloseDisplay(connection);
    return glx ? DisplayServer::GLX : DisplayServer::NO_GLX;
}
