// hold_server — grabs the X server, as a stuck screenshot tool can, says
// "held" once it has it, and keeps it until it is killed: no other client is
// answered meanwhile.
#include <X11/Xlib.h>

#include <unistd.h>
#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "hold_server: cannot open the display\n");
        return 1;
    }
    XGrabServer(display);
    XSync(display, False);
    printf("held\n");
    fflush(stdout);
    for (;;) {
        pause();
    }
}
