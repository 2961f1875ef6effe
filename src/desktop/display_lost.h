// display_lost.h — desktop (Xlib): what the game does when the X server goes
// away under it (a logout, a crash, a dropped remote display).
#pragma once

// From here on, a lost X connection ends the game at once with one line and
// status 1, and a write to a closed connection no longer raises SIGPIPE.
void watch_display_connection();
