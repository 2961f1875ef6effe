// window_icon.h — desktop (Allegro display): the game's icon on its window, from pixels built into the
// program (made from the 64 px icon at build time), so no image add-on or file
// is needed right after the display opens.
#pragma once

#include <allegro5/allegro.h>

extern const int WINDOW_ICON_SIZE;              // width and height in pixels
extern const unsigned char WINDOW_ICON_RGBA[];  // row by row, 4 bytes a pixel

// Puts the icon on the display's window; without memory for it the window keeps none.
void set_window_icon(ALLEGRO_DISPLAY* display);
