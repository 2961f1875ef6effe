// other_window — opens a plain window of another program, prints its id and
// stays until it is killed: something for the game's window to lose focus to.
#include <X11/Xlib.h>

#include <unistd.h>
#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "other_window: cannot open the display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 850, 0, 150, 150, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, "other window");
    XMapWindow(display, window);
    XSync(display, False);
    printf("%lu\n", window);
    fflush(stdout);
    for (;;) {
        pause();
    }
}
