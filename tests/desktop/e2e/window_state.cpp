// window_state WINDOW add|remove fullscreen|maximized — asks the window
// manager to change a window's state, as a taskbar or the window's own menu
// does (an _NET_WM_STATE message to the root window), not through the game.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 || (strcmp(argv[2], "add") != 0 && strcmp(argv[2], "remove") != 0) ||
        (strcmp(argv[3], "fullscreen") != 0 && strcmp(argv[3], "maximized") != 0)) {
        fprintf(stderr, "usage: window_state WINDOW add|remove fullscreen|maximized\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "window_state: cannot open the display\n");
        return 1;
    }
    const bool fullscreen = strcmp(argv[3], "fullscreen") == 0;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(strtoul(argv[1], nullptr, 0));
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = strcmp(argv[2], "add") == 0 ? 1 : 0;
    event.xclient.data.l[1] =
        long(XInternAtom(display, fullscreen ? "_NET_WM_STATE_FULLSCREEN" : "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = fullscreen ? 0 : long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 2;  // asked by a pager or taskbar, not by the window's program
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
