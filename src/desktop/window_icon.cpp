// window_icon.cpp — desktop (Allegro bitmaps): the built-in icon copied into a bitmap and given to the window.
#include "desktop/window_icon.h"

#include <cstddef>
#include <cstring>

void set_window_icon(ALLEGRO_DISPLAY* display)
{
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* icon = al_create_bitmap(WINDOW_ICON_SIZE, WINDOW_ICON_SIZE);
    al_set_new_bitmap_flags(flags);
    if (!icon) {
        return;
    }
    ALLEGRO_LOCKED_REGION* pixels = al_lock_bitmap(icon, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (pixels) {
        // ABGR in a little-endian word is R, G, B, A in memory: the PNG's order.
        const int row = WINDOW_ICON_SIZE * 4;
        for (std::ptrdiff_t y = 0; y < WINDOW_ICON_SIZE; y++) {
            std::memcpy(static_cast<unsigned char*>(pixels->data) + y * pixels->pitch, WINDOW_ICON_RGBA + y * row, row);
        }
        al_unlock_bitmap(icon);
        al_set_display_icon(display, icon);  // the window keeps its own copy
    }
    al_destroy_bitmap(icon);
}
