// system.h — what the desktop needs from the system beyond Allegro, in four
// small pieces. Allegro itself runs on many systems; these are written for
// Linux (the *_linux.cpp files: Xlib, libpulse, POSIX file descriptors), and a
// port to another system implements this header again, or leaves a piece out
// with an implementation that does nothing.
#pragma once

// display_lost_linux.cpp (Xlib). From here on, a lost X connection (a logout,
// a crash, a dropped remote display) ends the game at once with one line and
// status 1, and a write to a closed connection no longer raises SIGPIPE.
void watch_display_connection();
// What the X server that DISPLAY names is now, for a window that could not be
// opened: none answers a connection, or one answers without the GLX
// extension (no OpenGL window at all), or one answers with it. Waits up to
// a second for a server that refuses at first.
enum class DisplayServer { NONE, NO_GLX, GLX };
DisplayServer display_server_now();

// desktop_scale_linux.cpp (Xlib). How many times the desktop scales what it
// shows: GDK_SCALE where it is a whole number, else the X resources' Xft.dpi
// over 96 (192: 2); 1 where the desktop says nothing of it, or less.
double desktop_scale();

// sound_server_linux.cpp (libpulse). One client connection to a
// PulseAudio-speaking sound server (PulseAudio or PipeWire's), found the way
// the sound drivers find it (PULSE_SERVER, the user's runtime folder, the X
// root window). Allegro's drivers ignore a server that goes away and come
// back for none, and wait without limit on one that stops answering; the
// sound thread looks with this. Used from the sound thread only.
enum class ServerAnswer {
    ANSWERED,  // connected
    NONE,      // no server there to connect to (refused, no socket)
    SILENT,    // something is there but did not answer in time (a stopped or hung server)
};
// Connects, waiting at most timeout_ms. Never starts a server.
ServerAnswer sound_server_connect(int timeout_ms);
// True while the connection made by sound_server_connect holds; never waits.
bool sound_server_still_there();
// Whether the server still answers: a small request is kept in flight, and
// the server counts as answering until one has waited longer than limit_ms.
// Never waits.
bool sound_server_answering(int limit_ms);
// Whether the server answers a request of its own within timeout_ms (a
// round trip, waited for).
bool sound_server_answers_within(int timeout_ms);
void sound_server_disconnect();

// quiet_stderr_linux.cpp (POSIX). Standard error sent nowhere while one of
// these lives: probing the sound drivers makes the unused ones print pages
// of errors, where one line of the game's own says enough. Any thread.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};
// One line of the game's own ("glimmora: " and the text, written whole), to
// the player's standard error even while a QuietStderr lives on another
// thread: it then goes through that one's copy of the original. Any thread.
[[gnu::format(printf, 1, 2)]] void tell_player(const char* format, ...);
