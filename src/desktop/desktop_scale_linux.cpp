// desktop_scale_linux.cpp — desktop (Xlib): how many times the desktop scales
// what it shows, as GTK programs read it.
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include "desktop/system.h"

double desktop_scale()
{
    // GDK_SCALE, a whole number, is the desktop's word for its programs' scale.
    if (const char* gdk = getenv("GDK_SCALE")) {
        char* end = nullptr;
        const long scale = strtol(gdk, &end, 10);
        if (end != gdk && *end == '\0' && scale >= 1 && scale <= 8) {
            return double(scale);
        }
    }
    // Otherwise the X resources' Xft.dpi: 96 is a scale of 1, 192 of 2.
    Display* connection = XOpenDisplay(nullptr);
    if (!connection) {
        return 1.0;
    }
    double scale = 1.0;
    if (const char* resources = XResourceManagerString(connection)) {
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value;
        if (database && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
            const double dpi = strtod(value.addr, nullptr);
            if (dpi >= 96.0 && dpi <= 96.0 * 8) {
                scale = dpi / 96.0;
            }
        }
        if (database) {
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(connection);
    return scale;
}
